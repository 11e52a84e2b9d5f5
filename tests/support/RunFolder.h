#pragma once
// The build's run folder: the program and the assets it reads beside it.
// Tests that need them find them here, whatever folder they run in.
#include <filesystem>
#include <system_error>

namespace testsupport {

inline std::filesystem::path runFolder() { return TARVOK_RUN_FOLDER; }

// For tests of what the game reads by the names it uses ("media/...",
// "models/...", "shaders/..."), which are relative to the run folder as the
// game's own working folder is: while this lives, the working folder is the
// run folder; the previous one comes back after.
class InRunFolder {
 public:
  InRunFolder() : m_Previous(std::filesystem::current_path()) { std::filesystem::current_path(runFolder()); }
  ~InRunFolder() {
    std::error_code ignored;
    std::filesystem::current_path(m_Previous, ignored);
  }
  InRunFolder(const InRunFolder&) = delete;
  InRunFolder& operator=(const InRunFolder&) = delete;

 private:
  std::filesystem::path m_Previous;
};

}  // namespace testsupport
