#pragma once
// Keeps what a peer can make us write within bounds: at most a number of
// lines in each window of time on the program clock. The lines held back
// are counted and handed to the first line of a later window, which says
// how many were not shown. Used on one thread (a socket worker); no lock.
#include <cstdint>

namespace framework::network {

class LineRateLimit {
 public:
  LineRateLimit(unsigned linesPerWindow, double windowSeconds)
      : m_LinesPerWindow(linesPerWindow), m_WindowSeconds(windowSeconds) {}

  // True when a line may be written now. heldBack is set to the number of
  // lines held back since the last line shown, when a new window has
  // opened since (to be said with this line), else 0.
  bool allow(std::uint64_t& heldBack);

 private:
  const unsigned m_LinesPerWindow;
  const double m_WindowSeconds;
  bool m_Started = false;
  double m_WindowStart = 0.0;
  unsigned m_InWindow = 0;
  std::uint64_t m_HeldBack = 0;
};

}  // namespace framework::network
