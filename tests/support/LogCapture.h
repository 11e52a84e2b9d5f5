#pragma once
// Collects every log line written while it lives, from any thread, so a test
// can check what was reported. One capture serves all the test folders.
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "framework/platform/Logging.h"

namespace testsupport {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A copy of the lines so far, in the order they were written.
  std::vector<std::string> lines() const;
  // Lines that hold every one of the pieces.
  std::vector<std::string> matching(const std::vector<std::string>& pieces) const;
  // How many lines hold every one of the pieces: count({"[warn ] ", "file"}).
  std::size_t count(std::initializer_list<std::string> pieces) const { return matching(pieces).size(); }
  std::size_t count(const std::vector<std::string>& pieces) const { return matching(pieces).size(); }
  // How many lines hold the text.
  std::size_t count(const std::string& text) const { return matching({text}).size(); }
  bool contains(const std::string& text) const { return count(text) > 0; }

 private:
  int m_Id = 0;
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Lines;
};

}  // namespace testsupport
