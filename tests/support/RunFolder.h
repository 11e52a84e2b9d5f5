#pragma once
// The build's run folder: the program and the assets it reads beside it.
// Tests that need them find them here, whatever folder they run in.
#include <filesystem>

namespace testsupport {

inline std::filesystem::path runFolder() { return TARVOK_RUN_FOLDER; }

}  // namespace testsupport
