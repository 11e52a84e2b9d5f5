#pragma once
// The registry of entity kinds: one entry per scene type (EntityKindEntry.h)
// with everything the game needs of the kind. The world file and the chunk
// entity files describe and make entities through it (EntityRecord.h), the
// missions and the world loader make entities by scene type through it
// (spawnEntityBySceneType), and the item registry makes the entities of item
// types through it (the item creator table). Each module that builds a
// kind's classes has one registration function that adds its entries; the
// composition root (game/app/GameContent.h) calls them all into one
// registry, so that a new kind is one registration, not a new branch in
// three folders. StandardKinds.h has the shapes the saving rules come in.
//
// A registry is filled before it is installed or handed to a saver and is
// only read afterwards, from any thread (the World's worker loads
// "world.dat", the chunk helper the chunk entity files). A new registration
// goes into a new registry: nothing is ever taken out of an installed one,
// and InstalledEntityKinds puts back the registry that was there before.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/math/GrelkVector.h"
#include "game/entities/SceneType.h"
#include "game/saving/EntityKindEntry.h"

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
  // True for the rules that make an item by the record's "InventoryType":
  // such a record is made by the kind that owns its item type.
  virtual bool makesByItemType() const { return false; }
};

class EntityKinds {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using EntityTest = std::function<bool(const framework::Entity&)>;

  // Adds a scene type's entry, or parts of one: a module may add a part to
  // the entry another module began (the dropped dirt bomb's record rule
  // beside the dirt-bomb tool's maker). Every part comes from one place: a
  // maker or record rule the scene type already has, or an item type that
  // already belongs to a kind, is refused with an "[error] " line and the
  // first stays; false when anything was refused.
  bool add(EntityKindEntry entry);
  // The record rule alone.
  bool add(std::uint32_t sceneType, std::shared_ptr<const EntityKind> saved);
  // Entities that stand in the world but belong elsewhere get no record of
  // their own: the tool in the player's hand is counted in the player's
  // inventory, and a record of it would bring a second one back.
  void leaveOut(EntityTest isLeftOut) { m_IsLeftOut = std::move(isLeftOut); }
  bool isLeftOut(const framework::Entity& entity) const { return m_IsLeftOut && m_IsLeftOut(entity); }

  // The entry of a scene type, or null.
  const EntityKindEntry* entry(std::uint32_t sceneType) const;
  // Every scene type with an entry, in increasing order.
  std::vector<std::uint32_t> sceneTypes() const;
  // The record rule of a scene type, or null when none is registered.
  std::shared_ptr<const EntityKind> find(std::uint32_t sceneType) const;
  // A new entity of the scene type at the position; null when the kind has
  // no maker (or no entry).
  EntityPtr make(std::uint32_t sceneType, const framework::Vector4d& position) const;
  // The maker of an item type; empty when no kind owns the type.
  ItemCreator itemCreator(std::uint32_t itemType) const;
  // The scene type whose entry owns the item type.
  std::optional<std::uint32_t> kindOfItem(std::uint32_t itemType) const;
  // The entity a record stands for, by its kind's record rule. A record
  // made by item type ("InventoryType") goes to the rule of the kind that
  // owns that item type, whatever scene type the record names, so an item
  // never comes back through another kind's rule without what its own rule
  // gives it (a dropped dirt bomb its body, say). Null when nothing is made.
  EntityPtr makeFromRecord(const EntityRecordToLoad& record) const;
  bool empty() const { return m_Entries.empty(); }

 private:
  std::map<std::uint32_t, EntityKindEntry> m_Entries;
  std::map<std::uint32_t, std::uint32_t> m_KindOfItem;
  EntityTest m_IsLeftOut;
};

// A registry made by registration functions, called in the order given.
using KindRegistration = std::function<void(EntityKinds&)>;
std::shared_ptr<EntityKinds> makeEntityKinds(const std::vector<KindRegistration>& registrations);

// The program's registry (replacing any installed before); null installs an
// empty one. Safe from any thread; savers made without a registry of their
// own read the installed one at each call.
void installEntityKinds(std::shared_ptr<const EntityKinds> kinds);
// The installed registry; never null.
std::shared_ptr<const EntityKinds> getEntityKinds();

// Installs a registry for as long as it lives, then puts back the one that
// was installed before: whoever installs (the program, a test) never takes
// kinds out by hand, and the next test starts from what was there before.
// Nested ones end in the reverse order of their making.
class InstalledEntityKinds {
 public:
  explicit InstalledEntityKinds(std::shared_ptr<const EntityKinds> kinds);
  ~InstalledEntityKinds();
  InstalledEntityKinds(const InstalledEntityKinds&) = delete;
  InstalledEntityKinds& operator=(const InstalledEntityKinds&) = delete;

  const std::shared_ptr<const EntityKinds>& kinds() const { return m_Kinds; }

 private:
  std::shared_ptr<const EntityKinds> m_Kinds;
  std::shared_ptr<const EntityKinds> m_Before;
};

}  // namespace grelk
