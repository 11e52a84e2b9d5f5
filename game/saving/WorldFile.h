#pragma once
// "world.dat": a world's own values, its entity list and the missions'
// progress, in one data map (see framework/data/README.md for the format).
//
//   FogEnabled      bool          fog on or off
//   Gametime        float         game clock in thousands of seconds
//   PlayerPosition  vector (40)   the player when saved (the player file
//                                 carries the position the game uses)
//   NumEntities     uint32        entity indices handed out
//   Entity_<i>/...                one record per entity marked for this file
//                                 (EntityRecord.h); other entities stand in
//                                 their chunks' files, so this is rare
//   <mission>/...                 each mission's own keys
//
// A save empties the map first, so nothing of an older save survives but
// the entity records this build could not make, which are written back
// after the live ones (KeptEntityRecords.h). The file is replaced through a
// temporary file and a rename; a failed write is reported and leaves the
// old file whole. An empty or damaged file is logged, kept aside as
// "world.dat.bad", and the world goes on as if it had none. A file that was
// found is never replaced before it was loaded (its records would be lost),
// nor when it could not be read at all.
//
// No lock: the World's worker saves and loads it.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "framework/math/GrelkVector.h"
#include "framework/data/SavedMapFile.h"
#include "game/saving/KeptEntityRecords.h"

namespace framework {
class Entity;
class Processing;
namespace data {
class DataMap;
}
}  // namespace framework

namespace grelk {

class EntityKinds;
class WorldSave;

constexpr const char* kWorldFileName = "world.dat";
// Missions save and load under their own names; the prefix they are handed
// means nothing.
constexpr const char* kMissionPrefix = "not used";

class WorldFile {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using EntityList = std::list<EntityPtr>;
  using MapPtr = std::shared_ptr<framework::data::DataMap>;
  using IsMission = std::function<bool(const framework::Entity&)>;

  // What a load found.
  struct Loaded {
    bool read = false;                 // the file was there and whole
    std::optional<bool> fogEnabled;    // when the file holds it
    float gameKiloseconds = 0.0f;      // 0 when absent
    EntityList entities;               // made, not yet added to the world
  };

  // kinds: the registry of entity kinds for the records (null: the installed one).
  explicit WorldFile(std::shared_ptr<const EntityKinds> kinds = nullptr);
  ~WorldFile();

  // Binds a fresh map to the file and reads it (a missing file: empty).
  void open(const std::string& path);
  // Whether save() may write the file now: it was missing, kept aside, or
  // loaded; not while a found file waits for its load, nor when it could
  // not be read.
  bool mayBeSaved() const;
  // The map (never null; bound to no file before open).
  const MapPtr& getData() const { return m_Data; }
  const WorldSave& getSaver() const { return *m_Saver; }

  // Empties the map, lets every mission write its keys, writes a record for
  // every other entity the saver takes (the index counts them all) and
  // stores "NumEntities", which it returns.
  std::uint32_t saveEntities(const EntityList& entities, const IsMission& isMission);
  // saveEntities, the world's values, then the file. False when the file
  // could not be written, or may not be (mayBeSaved, with a line).
  bool save(const EntityList& entities, const IsMission& isMission, bool fogEnabled, float gameKiloseconds,
            const framework::Vector4d& playerPosition);
  // Reads the file again and makes its entities for the processing.
  Loaded load(std::shared_ptr<framework::Processing> processing);

 private:
  MapPtr m_Data;
  std::unique_ptr<WorldSave> m_Saver;
  framework::data::SavedMapState m_FileState = framework::data::SavedMapState::Missing;
  bool m_Loaded = false;
  KeptEntityRecords m_Kept;
};

}  // namespace grelk
