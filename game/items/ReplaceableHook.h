#pragma once
// A function that another module (or a test) puts in place of a default:
// set from the main thread while the program is put together, read from
// the handlers' threads. The call itself runs on the reader's copy, with no
// lock held.
#include <mutex>
#include <utility>

namespace grelk {

template <class Function>
class ReplaceableHook {
 public:
  // Returns the function that was set before.
  Function exchange(Function function) {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::swap(m_Function, function);
    return function;
  }
  Function get() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Function;
  }

 private:
  mutable std::mutex m_Lock;
  Function m_Function;
};

}  // namespace grelk
