/*
 * The constructor registers a listener on the shared logger that appends lines under a mutex, and
 * the destructor removes it by the stored id; both query methods take the same lock.
 */
#pragma once
// Collects the log lines written while it lives.
#include <mutex>
#include <string>
#include <vector>

#include "framework/Logging.h"

namespace worldtest {

class LogCapture {
 public:
  LogCapture() {
    m_Id = framework::logger().addListener([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Lines.push_back(line);
    });
  }
  ~LogCapture() { framework::logger().removeListener(m_Id); }
  // The listener holds this object's address, so a copy would receive no lines, yet its destructor
  // would remove the original's listener.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Whether a line holds the text.
  bool contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const auto& line : m_Lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Lines;
  }

 private:
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Lines;
  int m_Id = 0;
};

}  // namespace worldtest
