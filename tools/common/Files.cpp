/*
 * Writes files below one output folder: parseArguments or setOutputRoot sets the root first, then
 * outputPath and writeFile resolve relative names against it and create the folders they need.
 */
#include "tools/common/Files.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace tools {

namespace {
std::string& root() {
  static std::string r = ".";
  return r;
}
}  // namespace

void setOutputRoot(const std::string& r) { root() = r; }

std::string outputPath(const std::string& relative) {
  const std::filesystem::path p = std::filesystem::path(root()) / relative;
  std::filesystem::create_directories(p.parent_path());
  return p.string();
}

void writeFile(const std::string& relative, const std::string& content) {
  const std::string path = outputPath(relative);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Buffered bytes may reach the disk only on close, so the check after it also catches a failed
  // flush.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool parseArguments(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << (argc > 0 ? argv[0] : "generator") << " RUN_FOLDER\n";
    return false;
  }
  setOutputRoot(argv[1]);
  return true;
}

}  // namespace tools
