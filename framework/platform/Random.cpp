/*
 * Draws from a per-thread engine, seeded from the time and thread id on first use.
 */
#include "framework/platform/Random.h"

#include <functional>
#include <random>
#include <thread>
#include <ctime>

namespace framework::platform {
namespace {
std::minstd_rand& generator() {
  thread_local std::minstd_rand engine(
      static_cast<unsigned>(std::time(nullptr)) ^
      static_cast<unsigned>(std::hash<std::thread::id>()(std::this_thread::get_id())));
  return engine;
}
}  // namespace

// Drops the low 8 bits and keeps the next 15: 512 gives 2.
int random() { return static_cast<int>((generator()() >> 8) & kRandomMax); }
// Affects the calling thread only.
void seedRandom(unsigned seed) { generator().seed(seed ? seed : 1u); }
}  // namespace framework::platform
