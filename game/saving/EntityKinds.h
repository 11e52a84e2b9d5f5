#pragma once
// The registry of entity kinds: for each scene type, how a live entity of
// that kind is described in its save record and how a record of it becomes
// an entity again. The world file and the chunk entity files loop over it
// (EntityRecord.h); the items, weapons and creatures register their kinds
// into it when the program is put together, so that a new kind is a new
// registration, not a new branch in the saving code. StandardKinds.h has the
// shapes the world's kinds come in.
//
// A registry is filled before it is installed or handed to a saver and is
// only read afterwards, from any thread (the World's worker loads
// "world.dat", the chunk helper the chunk entity files).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/math/GrelkVector.h"
#include "game/entities/SceneType.h"

namespace framework {
class Entity;
class Processing;
namespace data {
class DataMap;
}
}  // namespace framework

namespace grelk {

struct EntityRecordKeys;

// One record being loaded: its keys as read, and what its maker may need.
struct EntityRecordToLoad {
  const std::string& prefix;  // "Entity_<i>": the group of the record's keys
  const EntityRecordKeys& keys;
  std::shared_ptr<framework::data::DataMap>& map;
  std::shared_ptr<framework::Processing>& processing;
  framework::Vector4d position;
};

class EntityKind {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;

  virtual ~EntityKind() = default;

  // Sets the keys that choose the class when the record is loaded again
  // (item type, food health, palm flags, ...). True when the entity's own
  // save is to add its keys to the record as well.
  virtual bool describe(const framework::Entity& entity, const std::string& prefix, EntityRecordKeys& keys) const = 0;
  // The entity the record stands for, not yet added to any processing, or
  // null when this kind makes nothing of it (it says why in the log).
  virtual EntityPtr make(const EntityRecordToLoad& record) const = 0;
};

class EntityKinds {
 public:
  using EntityTest = std::function<bool(const framework::Entity&)>;

  // Registers (or replaces) the kind of a scene type.
  void add(std::uint32_t sceneType, std::shared_ptr<const EntityKind> kind);
  // Entities that stand in the world but belong elsewhere get no record of
  // their own: the tool in the player's hand is counted in the player's
  // inventory, and a record of it would bring a second one back.
  void leaveOut(EntityTest isLeftOut) { m_IsLeftOut = std::move(isLeftOut); }
  bool isLeftOut(const framework::Entity& entity) const { return m_IsLeftOut && m_IsLeftOut(entity); }
  // The kind of a scene type, or null when none is registered.
  std::shared_ptr<const EntityKind> find(std::uint32_t sceneType) const;
  bool empty() const { return m_Kinds.empty(); }

 private:
  std::map<std::uint32_t, std::shared_ptr<const EntityKind>> m_Kinds;
  EntityTest m_IsLeftOut;
};

// The program's registry (replacing any installed before); null installs an
// empty one. Safe from any thread; savers made without a registry of their
// own read the installed one at each call.
void installEntityKinds(std::shared_ptr<const EntityKinds> kinds);
// The installed registry; never null.
std::shared_ptr<const EntityKinds> getEntityKinds();

}  // namespace grelk
