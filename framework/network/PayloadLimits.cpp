/*
 * Tests positions, crater radii and names against the network limits, and can also trim a name
 * until it passes.
 */
#include "framework/network/PayloadLimits.h"

#include <cmath>

namespace framework::network {

namespace {

// Bytes from 0x80 up fail whether char is signed or not: they are either negative or above 0x7e.
bool isPrintable(char c) { return c >= 0x20 && c <= 0x7e; }

bool isNearCoordinate(double value) { return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate; }

}  // namespace

bool isAcceptablePosition(const Vector4d& position) {
  return isNearCoordinate(position.x) && isNearCoordinate(position.y) && isNearCoordinate(position.z) &&
         std::isfinite(position.w);
}

bool isAcceptableCraterRadius(double radius) {
  return std::isfinite(radius) && radius >= kMinCraterRadius && radius <= kMaxCraterRadius;
}

bool isAcceptableName(const std::string& name) {
  if (name.size() > kMaxNameLength) return false;
  for (const char c : name) {
    if (!isPrintable(c)) return false;
  }
  return true;
}

std::string toAcceptableName(const std::string& name) {
  std::string kept;
  for (const char c : name) {
    // Counts kept bytes: 40 bytes with 10 unprintable ones give a name of 30.
    if (kept.size() == kMaxNameLength) break;
    if (isPrintable(c)) kept.push_back(c);
  }
  return kept;
}

}  // namespace framework::network
