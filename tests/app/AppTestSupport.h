#pragma once
// Small helpers of the application tests: a private folder that is removed
// afterwards, a log listener, and whole-file reads and writes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Logging.h"

namespace apptest {

// A fresh folder under the system's temporary folder; the tests share the
// run folder with every other test, so none of them writes there.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvok-app-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    m_Path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_Path; }
  std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

 private:
  std::string m_Path;
};

// Every log line written while it lives.
class LogCapture {
 public:
  LogCapture() {
    m_Id = framework::logger().addListener([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Lines.push_back(line);
    });
  }
  ~LogCapture() { framework::logger().removeListener(m_Id); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Lines;
  }
  // Lines that hold every one of the pieces.
  std::vector<std::string> matching(const std::vector<std::string>& pieces) const {
    std::vector<std::string> found;
    for (const std::string& line : lines()) {
      bool all = true;
      for (const std::string& piece : pieces) all = all && line.find(piece) != std::string::npos;
      if (all) found.push_back(line);
    }
    return found;
  }
  std::size_t count(const std::vector<std::string>& pieces) const { return matching(pieces).size(); }

 private:
  int m_Id = 0;
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Lines;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace apptest
