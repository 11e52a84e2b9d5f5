#pragma once
// rand()'s contract (0 to 32767) with one generator per thread, so that
// worker threads never share generator state.
namespace framework::platform {
constexpr int kRandomMax = 32767;
int random();
void seedRandom(unsigned seed);
}  // namespace framework::platform
