/*
 * Unmasks floating-point exceptions on request, so that a bad operation raises SIGFPE where it
 * happens.
 */
#include "framework/platform/FpTraps.h"

#include <cfenv>
#include <cstdlib>
#include <cstring>

namespace framework::platform {
bool enableFpTrapsIfRequested() {
  const char* value = std::getenv("TARVOK_FP_TRAPS");
  // Only the exact text "1" counts.
  if (!value || std::strcmp(value, "1") != 0) return false;
  // Every exception except inexact.
  feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW);
  return true;
}
}  // namespace framework::platform
