/*
 * Turns the outcome of a map's load into one of four states, with the logging, setting aside and
 * emptying each one needs. Where the load brought no entries and found no damage, a stat of the
 * path tells an absent file from one that is there but cannot be read.
 */
#include "framework/data/SavedMapFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "framework/platform/Logging.h"
#include "framework/data/DataMap.h"

namespace framework {
namespace data {

namespace {

// Why a file that is there could not be read.
std::string unreadableReason(const std::string& path) {
  // Opened again only to learn the reason from errno. A folder, for example, opens read-only
  // without error and so gets the fixed text below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return "not a regular file";
}

SavedMapState setAside(DataMap& map, const std::string& what, const char* damage, const std::string& instead) {
  GRELK_ERROR("The " << what << " " << map.getFileName() << " is " << damage << "; " << instead);
  map.setDamagedFileAside();
  map.clear();
  return SavedMapState::SetAside;
}

}  // namespace

SavedMapState checkSavedMap(DataMap& map, const std::string& what, const std::string& instead) {
  switch (map.getLoadResult()) {
    case DataMap::LoadResult::Loaded:
      // Every entry takes bytes, so a map read whole without entries came
      // from an empty file.
      if (map.empty()) return setAside(map, what, "empty", instead);
      return SavedMapState::Read;
    case DataMap::LoadResult::Damaged:
      return setAside(map, what, "damaged", instead);
    case DataMap::LoadResult::Missing:
    case DataMap::LoadResult::NotLoaded:
      break;
  }
  map.clear();
  struct stat info {};
  const std::string& path = map.getFileName();
  // A map without a file name, or any stat failure, counts as Missing, which mayReplace accepts.
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return SavedMapState::Missing;
  GRELK_ERROR("The " << what << " " << path << " cannot be read (" << unreadableReason(path)
                     << "); it is left as it is and " << instead);
  return SavedMapState::Unreadable;
}

SavedMapState loadSavedMap(DataMap& map, const std::string& what, const std::string& instead) {
  map.load();
  return checkSavedMap(map, what, instead);
}

}  // namespace data
}  // namespace framework
