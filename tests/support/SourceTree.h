#pragma once
// The project's own source files, for the tests that check the sources
// themselves (naming rules, the message catalogue against its headers). The
// source folder is fixed when the tests are built, so these tests never
// depend on the folder they run in.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The project's root folder (the one holding framework/, game/, tests/).
std::filesystem::path sourceRoot();

// A file's whole text; empty when it cannot be read.
std::string readSourceText(const std::filesystem::path& file);

// The C++ files (.h, .hpp, .cpp) under a folder of the project, in a fixed
// order; none when the folder does not exist.
std::vector<std::filesystem::path> sourceFilesUnder(const std::filesystem::path& folder);

// The header a line includes, as written between <> or "": nothing for any
// other line, an include that is commented out among them.
std::optional<std::string> includedHeader(const std::string& line);

// The path relative to the project's root, with '/' between folders, as
// failure messages name files.
std::string relativeSourcePath(const std::filesystem::path& file);

}  // namespace testsupport
