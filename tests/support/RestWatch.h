#pragma once
// Tells when a body has come to rest: standing, with nothing moving it, and
// within a small distance of one place for a number of frames. A resting
// physics body goes to sleep and stops reporting its velocity, so its last
// report may still say it moves; the place it keeps is what counts. Fed from
// a polling loop with the current place, flags and frame count.
// Header-only, for the tests and the benchmarks alike.
#include <cmath>

#include "framework/math/GrelkVector.h"

namespace testsupport {

class RestWatch {
 public:
  RestWatch(double tolerance, long long frames) : m_Tolerance(tolerance), m_Frames(frames) {}

  bool resting(const framework::Vector4d& place, bool standing, bool pushed, long long frame) {
    const framework::Vector4d d(place.x - m_Place.x, place.y - m_Place.y, place.z - m_Place.z, 0.0);
    if (!m_Started || pushed || !standing || d.length() > m_Tolerance) {
      m_Started = true;
      m_Place = place;
      m_Since = frame;
      return false;
    }
    return frame - m_Since >= m_Frames;
  }

 private:
  double m_Tolerance;
  long long m_Frames;
  bool m_Started = false;
  framework::Vector4d m_Place;
  long long m_Since = 0;
};

}  // namespace testsupport
