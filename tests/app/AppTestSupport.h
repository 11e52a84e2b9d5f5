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

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace apptest {

// A private folder named "tarvok-app-..." for the files a test writes.
class TempFolder : public testsupport::TempFolder {
 public:
  TempFolder() : testsupport::TempFolder("tarvok-app") {}
};

// Every log line written while it lives.
using LogCapture = testsupport::LogCapture;

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace apptest
