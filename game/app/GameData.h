#pragma once
// grelk::GameData: the record of saved worlds in "gamedata.dat" (the world
// played last, when each world was last played, the display mode) and the
// maker of every per-world file path. One lives in the game state.
//
// "gamedata.dat" is a data map:
//   "WorldName"            text    the world played last
//   "Fullscreen"           bool    display mode (true when absent)
//   "NumberWorlds"         uint32  number of last-played entries
//   "WorldLastPlayed_<i>"  text    world name of entry i, i from 0
//   "Timestamp_<i>"        int64   seconds since 1970 of entry i
// Entries are written in byte order of the names. Keys the game does not
// know are written back as they were read.
//
// Safe to use from any thread. Reading trusts nothing: a key of the wrong
// type reads as missing (with a "[warn ] " line), a world name that breaks
// the naming rules is skipped with a line (an empty one means no world,
// without a line), a count larger than the file can hold is cut down, a
// time out of range is clamped with a line, and an empty file or one that
// does not decode is logged and kept aside as "gamedata.dat.bad"
// (SavedMapFile.h). The worlds themselves are folders: without the file
// they are still found under "saves".
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace framework {
namespace data {
class DataMap;
}
}  // namespace framework

namespace grelk {

constexpr const char* kGameDataFile = "gamedata.dat";

// One line of the load-game list.
struct WorldListEntry {
  std::int64_t m_SecondsSincePlayed = 0;  // now - last played, or now when never
  std::string m_Label;                    // "<name> - (Last played: <time>)"
  std::string m_Name;                     // the world's folder name
};

// The latest last-played time a world may have: the end of the year 9999.
// A time outside 0 to this one is clamped, so that the list's arithmetic
// and the year of its label stay in range whatever a file says.
constexpr std::int64_t kLatestLastPlayed = 253402300799;
std::int64_t clampLastPlayed(std::int64_t secondsSince1970);
// The wall clock in whole seconds since 1970: what "last played" records.
std::int64_t nowSecondsSince1970();

// The list line of a world last played at lastPlayed (0: never), as seen at now.
WorldListEntry makeWorldListEntry(const std::string& name, std::int64_t lastPlayed, std::int64_t now);

class GameData {
 public:
  // Binds the file and reads it. savesFolder is the folder that holds one
  // folder per world ("saves").
  explicit GameData(const std::string& fileName = kGameDataFile,
                    const std::string& savesFolder = defaultSavesFolder());

  static const std::string& defaultSavesFolder();

  // Reads the file again and fills the fields. Never throws.
  void load();
  // Writes the fields into the map and replaces the file through a
  // temporary file and a rename. False, with an "[error] " line, when the
  // file could not be written; the old file then stays whole.
  bool save();
  // The two halves without the file: fields from the map as it is, and
  // fields into the map.
  void loadFromMap();
  void storeIntoMap();

  // "World <i>" for the first i in 1..9999 with nothing at saves/World <i>;
  // "Vault 101" when all are taken and it is free too; else an empty text
  // (no free name: an existing world's name is never proposed).
  std::string findFreeWorldName() const;
  // The world folders found in the save folder, most recently played first,
  // never played last.
  std::list<WorldListEntry> listWorlds() const;

  // The current (or last played) world. Setting refuses a name that breaks
  // the naming rules, with an "[error] " line.
  std::string getWorldName() const;
  bool setWorldName(const std::string& name);
  bool isWorldActive() const;
  void setWorldActive(bool active);
  bool isFullscreen() const;
  void setFullscreen(bool fullscreen);

  // saves/<world>/ ; empty when there is no usable world name, so that no
  // world file is ever read or written outside the world's folder.
  std::string getWorldFolder() const;
  // The world folder followed by the file name; empty as above.
  std::string getWorldFilePath(const std::string& fileName) const;
  // getWorldFilePath of "<x>_<y>_<z>.chunk".
  std::string getChunkFilePath(int x, int y, int z) const;
  // Creates the current world's folder and the folders above it.
  bool createWorldFolder() const;

  std::int64_t getLastPlayed(const std::string& name) const;
  // Refuses (false, with a line) a name that breaks the naming rules; the
  // time is clamped (clampLastPlayed).
  bool setLastPlayed(const std::string& name, std::int64_t secondsSince1970);
  std::map<std::string, std::int64_t> getLastPlayedMap() const;

  const std::string& getSavesFolder() const { return m_SavesFolder; }
  const std::shared_ptr<framework::data::DataMap>& getDataMap() const { return m_DataMap; }

 private:
  void loadFromMapLocked();
  void storeIntoMapLocked();

  // The World thread saves while a menu may list the worlds: every field
  // below is read and written under the lock.
  mutable std::mutex m_Lock;
  std::string m_WorldName;
  bool m_WorldActive = false;
  bool m_Fullscreen = false;
  std::shared_ptr<framework::data::DataMap> m_DataMap;
  // False when the file was there but could not be read: it is never
  // written over.
  bool m_FileReplaceable = true;
  std::map<std::string, std::int64_t> m_LastPlayed;
  std::string m_SavesFolder;
};

}  // namespace grelk
