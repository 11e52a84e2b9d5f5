/*
 * Reads a regular file into memory up to a byte limit, telling a missing file from an unreadable
 * one, and renames a damaged file so that its bytes stay on disk.
 */
#include "game/world/DamagedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "framework/platform/Logging.h"

namespace grelk {

FileReadResult readFileBounded(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                               bool* truncated) {
  bytes.clear();
  if (truncated) *truncated = false;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // ENOTDIR means that a part of the path is no folder, so nothing can lie there either; other
    // errors, such as denied access, count as failures.
    return errno == ENOENT || errno == ENOTDIR ? FileReadResult::Missing : FileReadResult::Failed;
  }
  if (!S_ISREG(status.st_mode)) return FileReadResult::Failed;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileReadResult::Failed;
  bytes.resize(maxBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(maxBytes));
  // A file shorter than the limit sets eof and fail but not bad, so it is no error here.
  if (in.bad()) {
    bytes.clear();
    return FileReadResult::Failed;
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // With exactly maxBytes read, peeking for one more byte tells a longer file from one that just
  // fits.
  if (truncated && bytes.size() == maxBytes) *truncated = in.peek() != std::ifstream::traits_type::eof();
  return FileReadResult::Read;
}

bool setAsideDamagedFile(const std::string& path) {
  const std::string aside = path + ".bad";
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    GRELK_ERROR("Cannot keep damaged file " << path << " as " << aside << ": " << std::strerror(errno));
    return false;
  }
  GRELK_WARN("Damaged file " << path << " kept as " << aside);
  return true;
}

}  // namespace grelk
