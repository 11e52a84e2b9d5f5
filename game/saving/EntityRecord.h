#pragma once
// grelk::WorldSave: one entity as a group of data-map keys under a prefix
// ("Entity_%i"), and the entity made again from such a group. Used by the
// world file ("world.dat") and by the chunk entity files ("<chunk>.dm").
//
// The group ("<prefix>/<name>"):
//   Type                          uint32      scene type (chooses the class)
//   Position                      vector (40) where the entity stands
//   Rotation, Orientation         vector (40) kept, not applied on load
//   RotQuat                       quaternion  applied once the entity is added
//   InventoryType                 uint32      item type of items
//   IsHealthy                     bool        food (scene types 7, 8, 10)
//   IsDamaged,
//   RenewingMessageSendtFromPalm  bool        food palm (14)
//   PalmIsSugarcane               bool        sugarcane (14)
//   IsRobotMovingHead             bool        robot head (200)
//   IsRobotMoving                 bool        moving robot (201)
// plus whatever the entity's own save writes under the same prefix.
//
// The scene type's kind in the registry of entity kinds (EntityKinds.h)
// adds the class keys when saving and makes the entity when loading.
//
// Loading trusts nothing: a key of the wrong type reads as its default with
// a "[warn ] " line; a record of a kind nobody registered, or whose kind
// made nothing, is logged and skipped (the file's loader keeps it for the
// next save, KeptEntityRecords.h); a record that says "food" but whose item
// is not one keeps the item and only drops the healthy flag.
//
// No lock: the caller owns the map for the duration of a call.
#include <memory>
#include <string>

#include "game/saving/EntityRecordIndices.h"

namespace framework {
class Entity;
class Processing;
namespace data {
class DataMap;
}
}  // namespace framework

namespace grelk {

class EntityKinds;

class WorldSave {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using MapPtr = std::shared_ptr<framework::data::DataMap>;
  using ProcessingPtr = std::shared_ptr<framework::Processing>;

  // worldFile: this saver writes "world.dat" (it then writes only entities
  // marked for the world file; a chunk file's saver writes only the others).
  // kinds: the registry of entity kinds; null uses the installed one at each
  // call.
  explicit WorldSave(bool worldFile, std::shared_ptr<const EntityKinds> kinds = nullptr);
  virtual ~WorldSave() = default;

  bool isWorldFile() const { return m_WorldFile; }

  // Writes the entity's group into the map (not to disk).
  void saveEntity(const std::string& prefix, const EntityPtr& entity, MapPtr& map) const;
  // The entity of the group, not yet in any Processing (the caller adds it;
  // hooks then give it its saved rotation), or null when the group makes none.
  EntityPtr loadEntity(const std::string& prefix, MapPtr& map, ProcessingPtr& processing) const;

 private:
  std::shared_ptr<const EntityKinds> kinds() const;

  bool m_WorldFile;
  std::shared_ptr<const EntityKinds> m_Kinds;
};

}  // namespace grelk
