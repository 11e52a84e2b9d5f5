/*
 * Listens to the framework's logger from construction to destruction and keeps each line under a
 * lock, for a test to count or copy.
 */
#pragma once
// Collects the log lines written while it lives.
#include <mutex>
#include <string>
#include <vector>

#include "framework/Logging.h"

namespace physics_test {

class LogCapture {
 public:
  LogCapture() {
    m_Id = framework::logger().addListener([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_Lines.push_back(line);
    });
  }
  ~LogCapture() { framework::logger().removeListener(m_Id); }
  // The listener holds this object's address and the destructor removes it by id, so a copy would
  // remove it twice.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int count(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_Lock);
    int n = 0;
    // Adds one for each matching line, however often the text occurs in it.
    for (const auto& line : m_Lines) n += line.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Lines;
  }

 private:
  int m_Id = 0;
  std::mutex m_Lock;
  std::vector<std::string> m_Lines;
};

}  // namespace physics_test
