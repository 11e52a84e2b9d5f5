#include "framework/data/DamagedCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "framework/platform/Logging.h"

namespace framework {
namespace data {

namespace {

// More copies than anyone will look at; past it the file stays where it is.
constexpr int kMostCopies = 10000;

std::string copyName(const std::string& path, int number) {
  return number == 0 ? path + ".bad" : path + ".bad." + std::to_string(number);
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Moves from to to unless to exists: 0, or the errno (EEXIST when taken).
int moveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename: a hard link fails on an
  // existing name just as well.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return EEXIST;
    const int linkError = errno;
    if (exists(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : linkError;
  }
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

std::string keepDamagedCopy(const std::string& path) {
  if (path.empty()) return {};
  for (int number = 0; number < kMostCopies; ++number) {
    const std::string aside = copyName(path, number);
    const int error = moveWithoutReplacing(path, aside);
    if (error == 0) {
      GRELK_WARN("Damaged file " << path << " kept as " << aside);
      return aside;
    }
    if (error != EEXIST) {
      GRELK_ERROR("Cannot keep damaged file " << path << " as " << aside << ": " << std::strerror(error));
      return {};
    }
  }
  GRELK_ERROR("Cannot keep damaged file " << path << ": " << kMostCopies << " copies are kept already");
  return {};
}

}  // namespace data
}  // namespace framework
