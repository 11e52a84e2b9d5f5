#include "framework/data/FileWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "framework/platform/Logging.h"
#include "framework/platform/TerminalNotice.h"

namespace framework {
namespace data {

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

constexpr const char kTemporaryMark[] = ".tmp.";

// A name no other writer in this process or another one uses at once.
std::string temporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + kTemporaryMark + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The writer's process id of a temporary file name, or 0 when the name is
// not one of ours.
long writerOfTemporary(const std::string& name) {
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0) return 0;
  const std::string rest = name.substr(mark + sizeof kTemporaryMark - 1);
  const std::size_t dot = rest.find('.');
  if (dot == std::string::npos) return 0;
  const std::string pid = rest.substr(0, dot);
  if (!allDigits(pid) || !allDigits(rest.substr(dot + 1)) || pid.size() > 9) return 0;
  return std::stol(pid);
}

bool isRunning(long pid) {
  if (pid == static_cast<long>(::getpid())) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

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
  platform::tellTerminalOnce("save", "cannot save in the folder " + platform::absoluteFolderOf(path) + " (" +
                                         path + ": " + step + ": " + std::strerror(error) +
                                         "); the game goes on, and later failures are only logged");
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
  const int error = errno;
  ::close(fd);
  if (!synced) logFailure(path, "cannot sync folder", error);
  return synced;
}

std::string followLinks(const std::string& path) {
  std::string current = path;
  // As many hops as the system itself follows before it calls it a loop.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
    if (length <= 0) return current;
    const std::string next(target, static_cast<std::size_t>(length));
    current = next.front() == '/' || current.find('/') == std::string::npos ? next
                                                                            : folderOf(current) + "/" + next;
  }
  return path;
}

int removeLeftoverTemporaries(const std::string& folder) {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return 0;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    const long writer = writerOfTemporary(name);
    if (writer > 0 && !isRunning(writer)) leftovers.push_back(name);
  }
  ::closedir(listing);
  int removed = 0;
  for (const std::string& name : leftovers) {
    std::string path = folder.empty() ? std::string(".") : folder;
    if (path.back() != '/') path += '/';
    path += name;
    if (::unlink(path.c_str()) == 0) {
      GRELK_INFO("Removed " << path << ", left by a save that was cut off");
      ++removed;
    } else if (errno != ENOENT) {
      GRELK_WARN("Cannot remove " << path << ", left by a save that was cut off: " << std::strerror(errno));
    }
  }
  return removed;
}

bool writeFileAtomically(const std::string& requestedPath, const void* data, std::size_t size,
                         bool syncFolder) {
  if (requestedPath.empty()) {
    GRELK_ERROR("Error writing file: no file name");
    return false;
  }
  // The rename replaces the link's target, not the link.
  const std::string path = followLinks(requestedPath);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = temporaryNameFor(path);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
  return !syncFolder || syncFolderOf(path);
}

}  // namespace data
}  // namespace framework
