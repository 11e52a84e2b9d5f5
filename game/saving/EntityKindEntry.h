#pragma once
// Everything the game needs of one kind of entity, by its scene type: how to
// make one at a position, how its entities are described in a save record
// and made again from one, and the item types whose entities are of this
// kind with the maker the item registry uses for each. The registry
// (EntityKinds.h) holds one entry per scene type; the spawn-by-scene-type
// lookup and the item creator table only read it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

class EntityKind;

// A new entity at a position, not yet added to any processing.
using EntityCreator = std::function<std::shared_ptr<framework::Entity>(const framework::Vector4d& position)>;
// A new entity of an item type; the value is a mass or a start value for
// the types that take one, and ignored by the others.
using ItemCreator = std::function<std::shared_ptr<framework::Entity>(std::uint32_t itemType, double value,
                                                                     const framework::Vector4d& position)>;

struct EntityKindEntry {
  explicit EntityKindEntry(std::uint32_t type) : sceneType(type) {}

  EntityKindEntry& madeBy(EntityCreator creator) {
    make = std::move(creator);
    return *this;
  }
  EntityKindEntry& savedAs(std::shared_ptr<const EntityKind> kind) {
    saved = std::move(kind);
    return *this;
  }
  EntityKindEntry& withItem(std::uint32_t itemType, ItemCreator creator) {
    items[itemType] = std::move(creator);
    return *this;
  }

  std::uint32_t sceneType;
  // What the missions place and spawnEntityBySceneType answers. Empty: the
  // kind is not made by its scene type alone.
  EntityCreator make;
  // Describe for saving and make from a record. Null: records of the kind
  // are kept as read and written back, never made.
  std::shared_ptr<const EntityKind> saved;
  // Item type -> its maker.
  std::map<std::uint32_t, ItemCreator> items;
};

}  // namespace grelk
