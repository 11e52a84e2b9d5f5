/*
 * Opens the lock file in the world's folder and tries once, without waiting, for an exclusive
 * flock on it. The lock lasts as long as the returned object, whose destructor closes the
 * descriptor.
 */
#include "game/app/WorldLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grelk {

namespace {

std::string withoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

WorldLock::~WorldLock() {
  if (m_Descriptor >= 0) ::close(m_Descriptor);
}

std::unique_ptr<WorldLock> WorldLock::take(const std::string& worldFolder, std::string& problem) {
  const std::string folder = withoutTrailingSlash(worldFolder);
  const std::string path = folder + "/" + kFileName;
  // O_CLOEXEC keeps programs started by the game from inheriting the descriptor and holding the
  // lock on.
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    problem = "its lock file " + path + " cannot be opened: " + std::strerror(errno);
    return nullptr;
  }
  int result = 0;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved first, since close may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    problem = error == EWOULDBLOCK ? "another copy of the game has it open"
                                   : "its lock file " + path + " cannot be locked: " + std::strerror(error);
    return nullptr;
  }
  return std::unique_ptr<WorldLock>(new WorldLock(descriptor, folder));
}

}  // namespace grelk
