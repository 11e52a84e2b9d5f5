#pragma once
// The program clock: seconds since a process-wide start time, the game time
// a saved world carries across runs (in kiloseconds) and the day factor that
// drives sky and light. Durations use a monotonic clock; only timeToString
// shows a time of day.
#include <ctime>
#include <string>

namespace framework {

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
