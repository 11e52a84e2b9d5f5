#pragma once
// Collects the log lines written while it lives.
#include <mutex>
#include <string>
#include <vector>

#include "framework/Logging.h"

namespace tarvok_test {

class LogCapture {
 public:
  LogCapture() {
    m_Id = framework::logger().addListener([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Lines.push_back(line);
    });
  }
  ~LogCapture() { framework::logger().removeListener(m_Id); }

  bool contains(const std::string& text) const { return count(text) > 0; }
  int count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    int n = 0;
    for (const auto& line : m_Lines) n += line.find(text) != std::string::npos;
    return n;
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

}  // namespace tarvok_test
