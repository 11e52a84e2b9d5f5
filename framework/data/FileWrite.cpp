/*
 * Replaces a file by writing and syncing a temporary one beside it, closing that and renaming it
 * over the target. The order matters: the rename comes after the sync, so the real name never
 * points at unwritten bytes. The folder is synced last, because the new name is an entry in the
 * folder, not in the file.
 */
#include "framework/data/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "framework/platform/Logging.h"

namespace framework {
namespace data {

namespace {

// "world.dat" gives ".", "/world.dat" gives "/", and "save/world.dat" gives "save".
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A name no other writer in this process or another one uses at once.
std::string temporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped. On false,
// errno still holds the reason.
bool writeAll(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void logFailure(const std::string& path, const char* step, int error) {
  GRELK_ERROR("Error writing file " << path << ": " << step << ": " << std::strerror(error));
}

}  // namespace

bool syncFolderOf(const std::string& path) {
  const std::string folder = folderOf(path);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    logFailure(path, "cannot open folder", errno);
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  // Kept before close, which may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (!synced) logFailure(path, "cannot sync folder", error);
  return synced;
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         bool syncFolder) {
  if (path.empty()) {
    GRELK_ERROR("Error writing file: no file name");
    return false;
  }
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = temporaryNameFor(path);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try with the next counter value; other errors end
    // the loop.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    logFailure(path, "cannot create temporary file", errno);
    return false;
  }

  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

  const char* failedStep = nullptr;
  if (!writeAll(fd, static_cast<const unsigned char*>(data), size)) {
    failedStep = "write";
  } else if (::fsync(fd) != 0) {
    failedStep = "sync";
  }
  // Means something only when failedStep is set.
  int error = errno;
  if (::close(fd) != 0 && !failedStep) {
    failedStep = "close";
    error = errno;
  }
  if (!failedStep && ::rename(temporary.c_str(), path.c_str()) != 0) {
    failedStep = "rename";
    error = errno;
  }
  if (failedStep) {
    ::unlink(temporary.c_str());
    logFailure(path, failedStep, error);
    return false;
  }
  // The new file is already in place here, so false means only that the folder sync failed.
  return !syncFolder || syncFolderOf(path);
}

}  // namespace data
}  // namespace framework
