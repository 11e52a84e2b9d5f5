#pragma once
// Seconds on a monotonic clock: never jumps with the wall clock.
namespace framework::platform {
double monotonicSeconds();
}
