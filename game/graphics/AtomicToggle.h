#pragma once
// A switch flipped from any thread: answers the new state.
#include <atomic>

namespace grelk {

inline bool toggleAtomically(std::atomic<bool>& flag) {
  bool old = flag.load();
  while (!flag.compare_exchange_weak(old, !old)) {
  }
  return !old;
}

}  // namespace grelk
