#pragma once
// The program clock: seconds since a process-wide start time, the game time
// a saved world carries across runs (in kiloseconds) and the day factor that
// drives sky and light. Durations use a monotonic clock; only timeToString
// shows a time of day.
//
// The clock reads its seconds from a replaceable source, the monotonic clock
// by default, so that a test can stand the clock still and set it: every
// rule with a time in it reads this one clock, and a test sets the time
// instead of sleeping until a timer runs out.
#include <ctime>
#include <string>

namespace framework {

// Seconds on a scale that never runs backwards; only differences matter.
using ClockSource = double (*)();
// Puts the source in place of the monotonic clock (null puts the monotonic
// clock back) and returns the source it replaced, for restoring it.
ClockSource setClockSource(ClockSource source);
// The current reading of the source: what the start time is measured on.
double readClockSource();

double getElapsedSeconds();
double getElapsedKiloseconds();
float getElapsedKilosecondsFloat();
// Sets the start so that the game time continues from t kiloseconds.
void setElapsedTime(double t);
void resetClock();
// 0.5 * sin(0.001 * elapsed) + 0.7, capped at 1.0: in [0.2, 1.0].
double getDayFactor();
float getDayFactorFloat();
double dayFactorAt(double elapsedSeconds);
// "YYYY-Mon-DD hh:mm:ss" in local time.
std::string timeToString(std::time_t t);

}  // namespace framework
