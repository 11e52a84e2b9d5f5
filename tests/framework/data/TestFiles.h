#pragma once
// Helpers for the data tests: a fresh folder per test and a log catcher.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/platform/Logging.h"
#include "tests/support/LogCapture.h"

namespace datatest {

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> folderListing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A new empty folder for each test, removed afterwards.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_Folder = (std::filesystem::temp_directory_path() /
                ("tarvok-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(::getpid())))
                   .string();
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_Folder); }
  std::string path(const std::string& name) const { return m_Folder + "/" + name; }
  const std::string& folder() const { return m_Folder; }

 private:
  std::string m_Folder;
};

// Collects the log lines written while it lives.
using LogCatcher = testsupport::LogCapture;

// Lets a test run with a small file-size limit, so that writes fail part of
// the way as they do on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_Old);
    rlimit limited = m_Old;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_Old);
    std::signal(SIGXFSZ, m_OldHandler);
  }

 private:
  rlimit m_Old{};
  void (*m_OldHandler)(int);
};

}  // namespace datatest
