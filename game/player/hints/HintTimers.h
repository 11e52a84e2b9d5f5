#pragma once
// The interval tests every hint makes: the time since a stamp on the
// program clock, truncated to whole seconds or whole milliseconds and
// compared strictly, so "more than 10 seconds" holds from 11.0 s on. A
// stamp in the future or a span too long for 32 bits never wraps round.
#include <cstdint>

namespace grelk::hints {

// Seconds on the program clock (the clock tests replace).
double now();
// The whole seconds since `stamp` exceed `limit`.
bool wholeSecondsExceed(double stamp, std::int32_t limit);
// The whole milliseconds since `stamp` exceed `limit`.
bool wholeMillisecondsExceed(double stamp, std::int32_t limit);

}  // namespace grelk::hints
