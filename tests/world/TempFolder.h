#pragma once
// A fresh folder of its own for one test, under the system's temporary
// folder, removed afterwards. Named after the test, so a folder left behind
// by a crash tells which test made it; never shared with another copy of the
// test running at the same time.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace worldtest {

class TempFolder : public testsupport::TempFolder {
 public:
  explicit TempFolder(const std::string& name) : testsupport::TempFolder("tarvok-world-" + plain(name)) {}

  std::string path(const std::string& file) const { return *this / file; }
  const std::string& folder() const { return testsupport::TempFolder::path(); }

 private:
  // Parameterised tests have a '/' in their names.
  static std::string plain(std::string name) {
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    return name;
  }
};

inline std::vector<unsigned char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace worldtest
