#include "framework/Clock.h"

#include <atomic>
#include <cmath>

#include "framework/platform/MonotonicClock.h"

namespace framework {
namespace {
std::atomic<ClockSource>& clockSource() {
  static std::atomic<ClockSource> source{nullptr};
  return source;
}
// Set at program load; written on the World thread, read everywhere.
std::atomic<double>& startTime() {
  static std::atomic<double> start{platform::monotonicSeconds()};
  return start;
}
// Touch the start time while the program loads, before main runs.
const bool g_StartTimeSet = (startTime().load(), true);
}  // namespace

ClockSource setClockSource(ClockSource source) { return clockSource().exchange(source); }

double readClockSource() {
  const ClockSource source = clockSource().load();
  return source ? source() : platform::monotonicSeconds();
}

double getElapsedSeconds() { return readClockSource() - startTime().load(); }
double getElapsedKiloseconds() { return getElapsedSeconds() * 0.001; }
float getElapsedKilosecondsFloat() { return static_cast<float>(getElapsedKiloseconds()); }
void setElapsedTime(double t) { startTime().store(readClockSource() - t * 1000.0); }
void resetClock() { startTime().store(readClockSource()); }

double dayFactorAt(double elapsedSeconds) {
  const double f = 0.5 * std::sin(0.001 * elapsedSeconds) + 0.7;
  return f > 1.0 ? 1.0 : f;
}
double getDayFactor() { return dayFactorAt(getElapsedSeconds()); }
float getDayFactorFloat() { return static_cast<float>(getDayFactor()); }

std::string timeToString(std::time_t t) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&t, &local);
  char text[40];
  // Widened: a year near the end of what the calendar holds would overflow
  // an int when 1900 is added.
  std::snprintf(text, sizeof text, "%04lld-%s-%02d %02d:%02d:%02d", static_cast<long long>(local.tm_year) + 1900,
                kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec);
  return text;
}

}  // namespace framework
