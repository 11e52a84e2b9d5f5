/*
 * Holds the world list, the current world's name and the display mode in memory, and copies them
 * to and from a data map that is bound to one file. load() goes from file to map to fields, save()
 * the other way; the setters change memory alone, so a change lasts beyond the run once save() has
 * succeeded. The methods ending in Locked expect the caller to hold m_Lock. That mutex is not
 * recursive, so code holding it must not call a public method that takes it. Paths are built from
 * the saves folder and a checked world name.
 */
#include "game/app/GameData.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "framework/Clock.h"
#include "framework/Globals.h"
#include "framework/platform/Logging.h"
#include "framework/data/DataMap.h"
#include "framework/data/SavedMapFile.h"
#include "game/app/WorldFolders.h"

namespace grelk {

using framework::data::DataMap;

namespace {

// These texts are the file's format: with one changed, the values already stored under the old key
// would read as missing.
constexpr const char* kWorldNameKey = "WorldName";
constexpr const char* kFullscreenKey = "Fullscreen";
constexpr const char* kNumberWorldsKey = "NumberWorlds";
constexpr const char* kWorldLastPlayedKey = "WorldLastPlayed";
constexpr const char* kTimestampKey = "Timestamp";

constexpr int kMaxFreeWorldNumber = 9999;
constexpr const char* kLastResortWorldName = "Vault 101";

constexpr const char* kWhat = "list of worlds";
constexpr const char* kInstead = "the worlds in the save folder are still there to be loaded";

}  // namespace

std::int64_t nowSecondsSince1970() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::int64_t clampLastPlayed(std::int64_t secondsSince1970) {
  // 0 stands for never played, so a negative time turns into never: -5 becomes 0.
  return std::clamp<std::int64_t>(secondsSince1970, 0, kLatestLastPlayed);
}

WorldListEntry makeWorldListEntry(const std::string& name, std::int64_t lastPlayed, std::int64_t now) {
  const std::int64_t time = clampLastPlayed(lastPlayed);
  WorldListEntry entry;
  // The clock may say anything too; the difference saturates instead of
  // wrapping.
  if (__builtin_sub_overflow(now, time, &entry.m_SecondsSincePlayed)) {
    // The time is at least 0 here, so the difference can leave the range at the lower end alone;
    // the minimum is therefore the right value to stop at.
    entry.m_SecondsSincePlayed = std::numeric_limits<std::int64_t>::min();
  }
  entry.m_Name = name;
  // GameMenuAccess translates this label by matching its English wording, "never)" included.
  // Change the two together, or the menu shows the label in English.
  entry.m_Label = time != 0 ? name + " - (Last played: " + framework::timeToString(static_cast<std::time_t>(time)) + ")"
                            : name + " - (Last played: never)";
  return entry;
}

const std::string& GameData::defaultSavesFolder() { return framework::saveFolderName(); }

// Checks the file and settles whether save() may replace it. The fields keep their initial values
// until load() or loadFromMap() runs.
GameData::GameData(const std::string& fileName, const std::string& savesFolder)
    : m_DataMap(std::make_shared<DataMap>(fileName)), m_SavesFolder(savesFolder) {
  m_FileReplaceable = framework::data::mayReplace(framework::data::checkSavedMap(*m_DataMap, kWhat, kInstead));
}

void GameData::load() {
  std::lock_guard<std::mutex> lock(m_Lock);
  // Missing, unreadable or damaged: every field takes its default. A file
  // found unreadable is not tried (and reported) again.
  if (m_FileReplaceable) {
    // The flag can go from true to false but not back: after one unreadable result, each later
    // load() takes the other branch and save() keeps refusing for the life of this object.
    m_FileReplaceable = framework::data::mayReplace(framework::data::loadSavedMap(*m_DataMap, kWhat, kInstead));
  } else {
    m_DataMap->clear();
  }
  loadFromMapLocked();
}

void GameData::loadFromMap() {
  std::lock_guard<std::mutex> lock(m_Lock);
  loadFromMapLocked();
}

void GameData::loadFromMapLocked() {
  const DataMap& map = *m_DataMap;
  const std::string& file = map.getFileName();

  std::string worldName;
  // An empty name is what the file holds before any world was played.
  if (map.readOrDefault<std::string>("", kWorldNameKey, worldName, "") && !worldName.empty()) {
    const std::string problem = worldNameProblem(worldName);
    if (problem.empty()) {
      m_WorldName = worldName;
    } else {
      GRELK_WARN(file << ": skipping the world name \"" << worldName << "\": " << problem);
    }
  }

  m_Fullscreen = map.getOr<bool>(kFullscreenKey, true);

  // Each entry takes two keys, so no sound file counts more entries than
  // half its keys; a larger count would only make the loop below spin.
  std::uint32_t count = map.getOr<std::uint32_t>(kNumberWorldsKey, 0);
  // A file with the three single keys and two worlds has 7 keys, which allows 3 entries, so a true
  // count of 2 is never cut.
  const std::uint32_t possible = static_cast<std::uint32_t>(std::min<std::size_t>(
      map.size() / 2, std::numeric_limits<std::uint32_t>::max()));
  if (count > possible) {
    GRELK_WARN(file << ": " << kNumberWorldsKey << " " << count << " is more than the file holds; reading "
                    << possible);
    count = possible;
  }

  // The file's list replaces the one in memory; the two are not merged.
  m_LastPlayed.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    const int index = static_cast<int>(i);
    const std::string name = map.getOr<std::string>(
        framework::data::makeIndexedKey("", kWorldLastPlayedKey, index), "");
    const std::int64_t time = map.getOr<std::int64_t>(
        framework::data::makeIndexedKey("", kTimestampKey, index), 0);
    const std::string problem = worldNameProblem(name);
    if (!problem.empty()) {
      GRELK_WARN(file << ": skipping world entry " << index << " \"" << name << "\": " << problem);
      continue;
    }
    const std::int64_t clamped = clampLastPlayed(time);
    if (clamped != time) {
      GRELK_WARN(file << ": world entry " << index << " \"" << name << "\" was last played at " << time
                      << ", out of range; taking " << clamped);
    }
    // When a name occurs twice, the later entry wins and the list ends up shorter than the count
    // in the file.
    m_LastPlayed[name] = clamped;
  }
}

bool GameData::save() {
  std::lock_guard<std::mutex> lock(m_Lock);
  // The map is brought up to date even when the file may not be written, so getDataMap() shows the
  // current fields either way.
  storeIntoMapLocked();
  // A file that could not be read holds worlds this run never saw.
  if (!m_FileReplaceable) return false;
  if (!m_DataMap->save()) {
    GRELK_ERROR("Could not save the game data to " << m_DataMap->getFileName());
    return false;
  }
  return true;
}

void GameData::storeIntoMap() {
  std::lock_guard<std::mutex> lock(m_Lock);
  storeIntoMapLocked();
}

void GameData::storeIntoMapLocked() {
  DataMap& map = *m_DataMap;
  map.set(kWorldNameKey, m_WorldName);
  map.set(kFullscreenKey, m_Fullscreen);
  int index = 0;
  for (const auto& [name, time] : m_LastPlayed) {
    map.setIndexedKey("", kWorldLastPlayedKey, index, name);
    map.setIndexedKey("", kTimestampKey, index, time);
    ++index;
  }
  // This count bounds the next read. If a list of three shrinks to two, entries 0 and 1 are
  // rewritten, and an entry 2 still in the map is not looked at.
  map.set(kNumberWorldsKey, static_cast<std::uint32_t>(m_LastPlayed.size()));
}

std::string GameData::findFreeWorldName() const {
  // A path whose status cannot be told counts as free, like a missing one.
  const auto isFree = [this](const std::string& name) {
    std::error_code error;
    const auto status = std::filesystem::status(m_SavesFolder + "/" + name, error);
    // Anything found at the path makes the name taken, a plain file as well as a folder.
    return error || status.type() == std::filesystem::file_type::not_found;
  };
  for (int i = 1; i <= kMaxFreeWorldNumber; ++i) {
    const std::string name = "World " + std::to_string(i);
    // With "World 1" and "World 3" present this gives "World 2". The name is merely proposed:
    // nothing is created or reserved, so a second call before the folder exists gives the same
    // one.
    if (isFree(name)) return name;
  }
  // The last resort is checked like the others: a proposed name that is an
  // existing world's folder would start the new game inside that world.
  if (isFree(kLastResortWorldName)) return kLastResortWorldName;
  return {};
}

std::list<WorldListEntry> GameData::listWorlds() const {
  std::vector<std::string> names;
  std::error_code error;
  if (std::filesystem::is_directory(m_SavesFolder, error)) {
    // A missing saves folder gives an empty list, and an error during the walk ends it with the
    // names found so far.
    for (std::filesystem::directory_iterator it(m_SavesFolder, error), end; !error && it != end;
         it.increment(error)) {
      // Kept apart from the walk's own error, so that one entry whose type cannot be read is
      // skipped without ending the loop.
      std::error_code typeError;
      if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
    }
  }

  std::vector<WorldListEntry> entries;
  for (const std::string& name : names) {
    // getLastPlayed() takes the lock for each name, so this method must not hold it. Names are not
    // checked here; a folder that breaks the naming rules is listed too.
    entries.push_back(makeWorldListEntry(name, getLastPlayed(name), nowSecondsSince1970()));
  }
  // At now = 1000, a world played at 900 has 100 and one never played has 1000, so it comes last.
  // A time in the future gives a negative difference and sorts first.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const WorldListEntry& a, const WorldListEntry& b) {
                     return a.m_SecondsSincePlayed < b.m_SecondsSincePlayed;
                   });
  return {entries.begin(), entries.end()};
}

bool GameData::setWorldName(const std::string& name) {
  const std::string problem = worldNameProblem(name);
  if (!problem.empty()) {
    GRELK_ERROR("Refusing the world name \"" << name << "\": " << problem);
    return false;
  }
  std::lock_guard<std::mutex> lock(m_Lock);
  m_WorldName = name;
  return true;
}

std::string GameData::getWorldName() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  // Returned as a copy, so the caller's text stays whole when another thread sets a new name.
  return m_WorldName;
}

bool GameData::isWorldActive() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_WorldActive;
}

void GameData::setWorldActive(bool active) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_WorldActive = active;
}

bool GameData::isFullscreen() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Fullscreen;
}

void GameData::setFullscreen(bool fullscreen) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Fullscreen = fullscreen;
}

std::map<std::string, std::int64_t> GameData::getLastPlayedMap() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_LastPlayed;
}

std::string GameData::getWorldFolder() const { return worldFolderPath(m_SavesFolder, getWorldName()); }

std::string GameData::getWorldFilePath(const std::string& fileName) const {
  const std::string folder = getWorldFolder();
  // Without this test the bare file name would be returned, a path in the working directory.
  if (folder.empty()) return {};
  return folder + fileName;
}

std::string GameData::getChunkFilePath(int x, int y, int z) const {
  // For the world "World 1" under "saves", the chunk 1, -2, 3 is "saves/World 1/1_-2_3.chunk".
  return getWorldFilePath(std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(z) +
                          ".chunk");
}

bool GameData::createWorldFolder() const {
  // The qualification is needed: inside the class the plain name finds this member, which takes no
  // arguments.
  return grelk::createWorldFolder(m_SavesFolder, getWorldName());
}

std::int64_t GameData::getLastPlayed(const std::string& name) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  const auto found = m_LastPlayed.find(name);
  // A name without an entry and one recorded with 0 look the same to the caller: never played.
  return found == m_LastPlayed.end() ? 0 : found->second;
}

bool GameData::setLastPlayed(const std::string& name, std::int64_t secondsSince1970) {
  const std::string problem = worldNameProblem(name);
  if (!problem.empty()) {
    GRELK_ERROR("Refusing the world name \"" << name << "\": " << problem);
    return false;
  }
  std::lock_guard<std::mutex> lock(m_Lock);
  // Adds the entry or overwrites it; whether the world has a folder is not looked at.
  m_LastPlayed[name] = clampLastPlayed(secondsSince1970);
  return true;
}

}  // namespace grelk
