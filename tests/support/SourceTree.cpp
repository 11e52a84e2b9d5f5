/*
 * Finds and reads source files below a root fixed at build time; a file or folder that cannot be
 * opened gives an empty result, not an exception.
 */
#include "SourceTree.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#ifndef TARVOK_SOURCE_DIR
#error "TARVOK_SOURCE_DIR names the project's source folder; the test build defines it"
#endif

namespace testsupport {

std::filesystem::path sourceRoot() { return std::filesystem::path(TARVOK_SOURCE_DIR); }

std::string readSourceText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::string> includedHeader(const std::string& line) {
  // Anchored at the line's start: `  # include <a/b.h>` gives a/b.h, while a leading // matches
  // nothing.
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::smatch match;
  if (!std::regex_search(line, match, include)) return std::nullopt;
  return match[1].str();
}

std::vector<std::filesystem::path> sourceFilesUnder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // A failed check skips only this entry, as increment() resets the error; a failed increment
    // ends the walk with the files found so far.
    if (!it->is_regular_file(error)) continue;
    const std::string extension = it->path().extension().string();
    if (extension == ".h" || extension == ".hpp" || extension == ".cpp") files.push_back(it->path());
  }
  // Directory iteration order is unspecified.
  std::sort(files.begin(), files.end());
  return files;
}

std::string relativeSourcePath(const std::filesystem::path& file) {
  // Purely textual, so the file need not exist.
  return file.lexically_relative(sourceRoot()).generic_string();
}

}  // namespace testsupport
