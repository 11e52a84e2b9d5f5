#pragma once
// The name of a file that another thread writes and reports when done (a
// screenshot, say): the test hands out `callback()` and waits for the name
// by condition, without guessing how long the writing takes.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tarvok_test {

class AwaitedFile {
 public:
  // Called once the file is written, with its name ("" when it could not be).
  std::function<void(const std::string&)> callback() {
    std::shared_ptr<State> state = m_State;
    return [state](const std::string& file) {
      std::lock_guard<std::mutex> lock(state->lock);
      state->file = file;
      state->reported = true;
      state->changed.notify_all();
    };
  }

  // The reported name, or "" when nothing was reported within the limit.
  std::string wait(std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
    std::unique_lock<std::mutex> lock(m_State->lock);
    m_State->changed.wait_for(lock, limit, [&] { return m_State->reported; });
    return m_State->file;
  }

  bool reported() const {
    std::lock_guard<std::mutex> lock(m_State->lock);
    return m_State->reported;
  }

 private:
  struct State {
    mutable std::mutex lock;
    std::condition_variable changed;
    bool reported = false;
    std::string file;
  };
  std::shared_ptr<State> m_State = std::make_shared<State>();
};

}  // namespace tarvok_test
