/*
 * Keeps the lines the shared logger hands to its listener, under a mutex, for tests to search.
 */
#include "LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
  m_Id = framework::logger().addListener([this](const std::string& line) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Lines.push_back(line);
  });
}

// The listener holds `this`, so it must not outlive the object.
LogCapture::~LogCapture() { framework::logger().removeListener(m_Id); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Lines;
}

std::vector<std::string> LogCapture::matching(const std::vector<std::string>& pieces) const {
  std::vector<std::string> found;
  for (const std::string& line : lines()) {
    bool all = true;
    // Pieces may stand in any order; an empty list matches every line.
    for (const std::string& piece : pieces) all = all && line.find(piece) != std::string::npos;
    if (all) found.push_back(line);
  }
  return found;
}

}  // namespace testsupport
