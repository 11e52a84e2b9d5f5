#pragma once
// The time step of the player's drive: seconds of play between two frames
// of the drive, read from the program clock. Time the drive did not run
// through is not play: the first frame, and the first after a menu, count
// from their own time; a clock set back (a loaded world sets it) counts
// nothing; and one step counts at most kLongestStep, so a clock set forward
// or a stalled game cannot burn a whole tank in one frame.
//
// A plain value: only the drive's frame (on "ProcessingWorker") uses it.
namespace grelk {

class DriveTimeStep {
 public:
  static constexpr double kLongestStep = 0.25;

  // The step from the last frame to now, in seconds; now becomes the last
  // frame.
  double next(double now);
  // A frame the drive sat out (play is in a menu): the next step counts
  // from now.
  void holdAt(double now);

 private:
  bool m_Running = false;
  double m_Last = 0.0;
};

}  // namespace grelk
