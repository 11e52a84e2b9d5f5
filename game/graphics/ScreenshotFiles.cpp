#include "game/graphics/ScreenshotFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iomanip>
#include <sstream>
#include <unistd.h>

namespace grelk {

namespace {

// More numbered names than this within one second means something else is
// wrong; the screenshot is then given up rather than searched for ever.
constexpr int kMaxNumberedNames = 10000;

// Renames without replacing: EEXIST when the name is taken. Filesystems
// without the no-replace rename get the same promise from a hard link.
int renameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from, to) != 0) return errno;
  ::unlink(from);
  return 0;
}

}  // namespace

std::string screenshotFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream name;
  name << "screenshots/screenshot_" << std::put_time(&local, "%Y%m%dT%H%M%S") << ".png";
  return name.str();
}

std::string numberedFileName(const std::string& name, int n) {
  if (n <= 1) return name;
  const std::string::size_type slash = name.rfind('/');
  std::string::size_type dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = name.size();
  return name.substr(0, dot) + "_" + std::to_string(n) + name.substr(dot);
}

std::string moveToFreeName(const std::string& temporary, const std::string& wanted, std::string& errorText) {
  for (int n = 1; n <= kMaxNumberedNames; ++n) {
    const std::string name = numberedFileName(wanted, n);
    const int error = renameNoReplace(temporary.c_str(), name.c_str());
    if (error == 0) return name;
    if (error != EEXIST) {
      errorText = std::strerror(error);
      return {};
    }
  }
  errorText = "every numbered name is taken";
  return {};
}

}  // namespace grelk
