/*
 * Turns a live entity into a group of keys in a data map and back again, choosing the steps by its
 * scene type. Saving fills one key structure from the entity and the class tests, writes it, and
 * then lets some kinds add keys of their own. Loading reads the same structure, picks a maker by
 * type, restores the kind's own keys where its branch does so, and puts off the rotation until the
 * entity has been added. The numbers in the branches are stored in files, so the two directions
 * must agree on them.
 */
#include "game/world/EntityRecord.h"

#include <cstdint>
#include <initializer_list>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/NodeComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "game/assets/AssetNames.h"
#include "game/world/EntityRecordClasses.h"
#include "game/world/EntityRecordKeys.h"

namespace grelk {

namespace {

using framework::Vector3d;
using framework::Vector4d;
using framework::math::GrelkQuaternion;

bool isOneOf(unsigned type, std::initializer_list<unsigned> types) {
  for (unsigned t : types) {
    if (t == type) return true;
  }
  return false;
}

// Food stores a healthy flag in the record instead of keys of its own. Saving and loading share
// this test, so a kind added here changes both.
bool isFoodType(unsigned type) { return isOneOf(type, {7, 8, 10}); }

// Kinds whose own save adds keys to the group.
bool savesOwnKeys(unsigned type) {
  // Kinds 14, 200 and 201 are not in this list because the number alone does not settle it:
  // saveEntity asks the class tests and sets ownSave only for a sugarcane or a matching robot.
  return isOneOf(type, {11, 12, 20, 24, 25, 26, 27, 28, 30, 31, 104, 107, 202, 204, 205});
}

// Kinds made by the scene-type spawner that learn their position by message
// once they are in the world (weapons and the like).
bool isPlacedBySpawner(unsigned type) { return isOneOf(type, {9, 16, 17, 19, 20, 21, 104, 105, 106, 107}); }

// The look of food that has gone bad (material kind 205).
void showUnhealthy(const framework::Entity& food) {
  const auto node = food.getComponent<framework::component::NodeComponent>();
  if (node) node->setMaterial(materialMetal, 0);
}

// Takes an empty entity so that the branches can pass on a maker's result unchecked; the test near
// the end of loadEntity then covers them together.
void ownLoad(const WorldSave::EntityPtr& entity, const std::string& prefix, WorldSave::MapPtr& map) {
  if (entity) entity->load(prefix, map);
}

}  // namespace

WorldSave::WorldSave(bool worldFile, std::shared_ptr<EntityRecordClasses> classes)
    : m_WorldFile(worldFile), m_Classes(std::move(classes)) {}

// Looked up at each save or load when no classes were given, so classes installed after this
// object was made are still used.
std::shared_ptr<EntityRecordClasses> WorldSave::classes() const {
  return m_Classes ? m_Classes : getEntityRecordClasses();
}

void WorldSave::saveEntity(const std::string& prefix, const EntityPtr& entity, MapPtr& map) const {
  if (!entity || !map) return;
  // An entity goes into one sort of file: the world file takes the marked ones, any other file the
  // unmarked ones. A mismatch writes no key at all, which leaves the prefix unused.
  if (entity->isSaveMarked() != m_WorldFile) return;
  const std::shared_ptr<EntityRecordClasses> known = classes();
  const unsigned type = entity->getSceneType();

  EntityRecordKeys keys;
  keys.type = static_cast<std::uint32_t>(type);
  keys.position = Vector3d(entity->getPosition());
  keys.rotation = Vector3d(entity->getOrientation());
  keys.orientation = Vector3d(entity->getDirection());
  keys.rotQuat = entity->getRotation();
  // Stays empty for an entity that is no item, and the loader then falls back to its own default
  // type.
  keys.inventoryType = known->itemTypeOf(*entity);
  bool ownSave = false;
  if (isFoodType(type)) {
    keys.isHealthy = known->foodHealthOf(*entity);
    // An empty answer means that the entity is no food although its type says so. The rest of the
    // record is still written, and on load the missing flag counts as healthy.
    if (!keys.isHealthy) {
      GRELK_WARN("Entity " << prefix << " of scene type " << type << " is not a food; its health is not saved");
    }
  } else if (savesOwnKeys(type)) {
    ownSave = true;
  } else if (type == 14) {
    // Type 14 covers two classes. A palm needs just its two flags, while a sugarcane is marked as
    // such and writes its own keys; an entity that is neither gets the common keys alone.
    if (const std::optional<EntityRecordClasses::PalmState> palm = known->foodPalmStateOf(*entity)) {
      keys.isDamaged = palm->damaged;
      keys.renewingSent = palm->renewingMessageSent;
    } else if (known->isSugarcane(*entity)) {
      keys.palmIsSugarcane = true;
      ownSave = true;
    }
  } else if (type == 200) {
    if (known->isRobotMovingHead(*entity)) {
      keys.isRobotMovingHead = true;
      ownSave = true;
    }
  } else if (type == 201) {
    if (known->isRobotMoving(*entity)) {
      keys.isRobotMoving = true;
      ownSave = true;
    }
  }
  writeEntityRecordKeys(*map, prefix, keys);
  // The entity's own keys come last, beside the record's.
  if (ownSave) entity->save(prefix, map);
}

// Gives an empty pointer when no entity can be made, which callers must expect. The position goes
// to the maker at once; the rotation follows by hook.
WorldSave::EntityPtr WorldSave::loadEntity(const std::string& prefix, MapPtr& map, ProcessingPtr& processing) const {
  if (!map) return nullptr;
  const std::shared_ptr<EntityRecordClasses> known = classes();

  const EntityRecordKeys keys = readEntityRecordKeys(*map, prefix);
  const bool hasType = keys.type.has_value();
  // A record without a type becomes type 0, which matches no branch, so it ends as no entity and
  // without the warning for unknown kinds.
  const std::uint32_t type = keys.type.value_or(0);
  const Vector4d position(keys.position);
  const GrelkQuaternion rotation = keys.rotQuat;
  const std::uint32_t itemType = keys.inventoryType.value_or(0);

  EntityPtr entity;
  if (isOneOf(type, {4, 5, 26, 27})) {
    entity = known->createItem(itemType, 0.0, position);
  } else if (isFoodType(type)) {
    // Food without a stored item type is made as item 1, where the other item kinds fall back to
    // 0.
    const std::uint32_t foodType = keys.inventoryType.value_or(1);
    const bool healthy = keys.isHealthy.value_or(true);
    entity = known->createItem(foodType, 0.0, position);
    if (entity) {
      // The flag is set for healthy food as well, since the result also tells whether the item
      // made is a food; the changed look is for unhealthy food alone.
      if (!known->setFoodHealthy(*entity, healthy)) {
        GRELK_WARN("Entity " << prefix << " of scene type " << type << " came back as item " << foodType
                             << ", which is not a food; its health is not restored");
      } else if (!healthy) {
        showUnhealthy(*entity);
      }
    }
  } else if (isPlacedBySpawner(type)) {
    entity = known->spawnBySceneType(type, position);
    if (!entity) {
      GRELK_ERROR("Could not load entity: " << type);
      return nullptr;
    }
    entity->load(prefix, map);
    // The hook is handed to the entity itself, so it holds a weak pointer: a shared one could keep
    // the entity alive through its own hook.
    std::weak_ptr<framework::Entity> weak = entity;
    entity->addAddedHook([weak, position] {
      if (const EntityPtr added = weak.lock()) {
        added->sendMessage(framework::messages::LetGoAtMessage(position));
      }
    });
  } else if (type == 11 || type == 28) {
    // Item type 0, stored or by default, makes nothing here, and the record then counts as one
    // that made no entity.
    if (itemType != 0) {
      entity = known->createRegisteredItem(itemType, 0.0, position);
      ownLoad(entity, prefix, map);
    }
  } else if (type == 12) {
    entity = known->createWoodenTower(position, processing, false);
    ownLoad(entity, prefix, map);
  } else if (type == 14) {
    // The sugarcane mark written by saveEntity picks the class again; without it the record
    // becomes a food palm, with missing flags read as false.
    if (keys.palmIsSugarcane.value_or(false)) {
      entity = known->createSugarcane(position, processing);
      ownLoad(entity, prefix, map);
    } else {
      entity = known->createFoodPalm(position, processing, keys.isDamaged.value_or(false),
                                     keys.renewingSent.value_or(false));
    }
  } else if (isOneOf(type, {24, 25, 30, 31, 204})) {
    entity = known->spawnBySceneType(type, position);
    ownLoad(entity, prefix, map);
  } else if (type == 200) {
    // A record of this type without the mark makes no entity, because nothing else in it tells
    // which class to make.
    if (keys.isRobotMovingHead.value_or(false)) {
      entity = known->createRobotMovingHead(position);
      ownLoad(entity, prefix, map);
    }
  } else if (type == 201) {
    if (keys.isRobotMoving.value_or(false)) {
      entity = known->createRobotMoving(position);
      ownLoad(entity, prefix, map);
    }
  } else if (type == 202) {
    entity = known->createRotorGrelk(position);
  } else if (type == 205) {
    entity = known->spawnRotorGrelkHouse(position);
    ownLoad(entity, prefix, map);
  } else if (hasType) {
    // A record of a kind nothing makes: a newer or damaged file.
    GRELK_WARN("Skipping entity " << prefix << ": no maker for scene type " << type);
    return nullptr;
  }

  if (!entity) return nullptr;
  // The rotation is both set and sent as a message once the entity is added. For the spawner kinds
  // this hook is registered after the one that sends the position.
  std::weak_ptr<framework::Entity> weak = entity;
  entity->addAddedHook([weak, rotation] {
    if (const EntityPtr added = weak.lock()) {
      added->setRotation(rotation);
      added->sendMessage(framework::messages::SetQuaternionMessage(rotation));
    }
  });
  return entity;
}

}  // namespace grelk
