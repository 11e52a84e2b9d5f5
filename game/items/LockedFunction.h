#pragma once
// A process-wide function slot that another part of the game (the player,
// or a test) plugs in later and that any thread may read: set swaps the
// function in and gives back the previous one, get copies the current one
// so that it is called without the lock held.
#include <mutex>
#include <utility>

namespace grelk {

template <class F>
class LockedFunction {
 public:
  F set(F function) {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::swap(m_Function, function);
    return function;
  }
  F get() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Function;
  }

 private:
  mutable std::mutex m_Lock;
  F m_Function;
};

}  // namespace grelk
