#include "game/app/Version.h"

#include <fstream>

namespace grelk {

std::string makeVersionText(const std::string& sourceTag) {
  return std::string(kReleaseName) + "-" + sourceTag;
}

std::string readSourceTagFrom(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return kNoSourceTag;
  std::string line;
  std::getline(in, line);
  // A file written on Windows ends its lines with "\r\n".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

const std::string& readSourceTag() {
  // A function-local static: read exactly once, safe from any thread.
  static const std::string tag = readSourceTagFrom(kSourceTagFile);
  return tag;
}

const char* getVersionString() {
  static const std::string version = makeVersionText(readSourceTag());
  return version.c_str();
}

}  // namespace grelk
