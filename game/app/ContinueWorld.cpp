/*
 * Decides which saved world to open and returns its folder name, or an empty text when there is
 * none. The remembered name is tried against the disk first; failing that, the folders listed by
 * GameData are compared by time. Nothing here changes the game data, so making the chosen world
 * the current one is left to the caller.
 */
#include "game/app/ContinueWorld.h"

#include <sys/stat.h>

#include <cstdint>

#include "framework/platform/Logging.h"
#include "game/app/GameData.h"
#include "game/app/WorldFolders.h"

namespace grelk {

namespace {

// Seconds since 1970 of the folder's last change; 0 when it cannot be told.
std::int64_t lastChangeOf(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return 0;
  return static_cast<std::int64_t>(info.st_mtime);
}

}  // namespace

std::string findLatestSavedWorld(const GameData& data) {
  std::string latest;
  // Below the lowest possible score: a world never played whose folder time cannot be read scores
  // 0 and still beats -1, so it can be chosen.
  std::int64_t latestTime = -1;
  for (const WorldListEntry& entry : data.listWorlds()) {
    const std::string folder = worldFolderPath(data.getSavesFolder(), entry.m_Name);
    if (folder.empty()) continue;
    const std::int64_t changed = lastChangeOf(folder);
    const std::int64_t played = data.getLastPlayed(entry.m_Name);
    const std::int64_t time = changed > played ? changed : played;
    // A folder changed at 500 and played at 700 scores 700. On equal scores the entry that
    // listWorlds() gave first stays.
    if (time > latestTime) {
      latest = entry.m_Name;
      latestTime = time;
    }
  }
  return latest;
}

std::string chooseWorldToContinue(const GameData& data) {
  const std::string remembered = data.getWorldName();
  if (!remembered.empty()) {
    if (worldFolderExists(data, remembered)) return remembered;
    // Loading it would be refused and leave an empty window: the world
    // saved last takes its place, as when nothing is remembered.
    GRELK_WARN("The world \"" << remembered << "\" that was played last is gone from "
                               << data.getSavesFolder());
  }
  const std::string latest = findLatestSavedWorld(data);
  if (latest.empty()) {
    GRELK_WARN("Nothing to continue: " << (remembered.empty() ? "no world is remembered" : "that world is gone")
                                       << " and there is none in " << data.getSavesFolder());
    return {};
  }
  GRELK_INFO((remembered.empty() ? "No world is remembered" : "The remembered world is gone")
             << "; continuing \"" << latest << "\", the one saved last in " << data.getSavesFolder());
  return latest;
}

bool worldFolderExists(const GameData& data, const std::string& name) {
  const std::string folder = worldFolderPath(data.getSavesFolder(), name);
  struct stat info {};
  // The empty test comes first, so a refused name never reaches stat. A plain file with the
  // world's name does not count as its folder.
  return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace grelk
