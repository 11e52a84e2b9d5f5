#include "game/world/EntityRecord.h"

#include <cstdint>
#include <initializer_list>

#include "framework/Entity.h"
#include "framework/Logging.h"
#include "framework/Processing.h"
#include "framework/components/NodeComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/families/PositionFamilies.h"
#include "game/app/AssetNames.h"
#include "game/world/EntityRecordClasses.h"

namespace grelk {

namespace {

using framework::Vector3d;
using framework::Vector4d;
using framework::math::GrelkQuaternion;

constexpr const char* kType = "Type";
constexpr const char* kPosition = "Position";
constexpr const char* kRotation = "Rotation";
constexpr const char* kOrientation = "Orientation";
constexpr const char* kRotQuat = "RotQuat";
constexpr const char* kInventoryType = "InventoryType";
constexpr const char* kIsHealthy = "IsHealthy";
constexpr const char* kIsDamaged = "IsDamaged";
constexpr const char* kRenewingSent = "RenewingMessageSendtFromPalm";
constexpr const char* kPalmIsSugarcane = "PalmIsSugarcane";
constexpr const char* kIsRobotMovingHead = "IsRobotMovingHead";
constexpr const char* kIsRobotMoving = "IsRobotMoving";

bool isOneOf(unsigned type, std::initializer_list<unsigned> types) {
  for (unsigned t : types) {
    if (t == type) return true;
  }
  return false;
}

bool isFoodType(unsigned type) { return isOneOf(type, {7, 8, 10}); }

// Kinds whose own save adds keys to the group.
bool savesOwnKeys(unsigned type) {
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

void ownLoad(const WorldSave::EntityPtr& entity, const std::string& prefix, WorldSave::MapPtr& map) {
  if (entity) entity->load(prefix, map);
}

}  // namespace

std::string entityRecordPrefix(long long index) { return "Entity_" + std::to_string(index); }

WorldSave::WorldSave(bool worldFile, std::shared_ptr<EntityRecordClasses> classes)
    : m_WorldFile(worldFile), m_Classes(std::move(classes)) {}

std::shared_ptr<EntityRecordClasses> WorldSave::classes() const {
  return m_Classes ? m_Classes : getEntityRecordClasses();
}

void WorldSave::saveEntity(const std::string& prefix, const EntityPtr& entity, MapPtr& map) const {
  if (!entity || !map) return;
  if (entity->isSaveMarked() != m_WorldFile) return;
  const std::shared_ptr<EntityRecordClasses> known = classes();
  const unsigned type = entity->getSceneType();

  map->setKey(prefix, kType, static_cast<std::uint32_t>(type));
  map->setKey(prefix, kPosition, Vector3d(entity->getPosition()));
  map->setKey(prefix, kRotation, Vector3d(entity->getOrientation()));
  map->setKey(prefix, kOrientation, Vector3d(entity->getDirection()));
  map->setKey(prefix, kRotQuat, entity->getRotation());
  const std::optional<std::uint32_t> itemType = known->itemTypeOf(*entity);
  if (itemType) map->setKey(prefix, kInventoryType, *itemType);

  if (isFoodType(type)) {
    const std::optional<bool> healthy = known->foodHealthOf(*entity);
    if (healthy) {
      map->setKey(prefix, kIsHealthy, *healthy);
    } else {
      GRELK_WARN("Entity " << prefix << " of scene type " << type << " is not a food; its health is not saved");
    }
  } else if (savesOwnKeys(type)) {
    entity->save(prefix, map);
  } else if (type == 14) {
    if (const std::optional<EntityRecordClasses::PalmState> palm = known->foodPalmStateOf(*entity)) {
      map->setKey(prefix, kIsDamaged, palm->damaged);
      map->setKey(prefix, kRenewingSent, palm->renewingMessageSent);
    } else if (known->isSugarcane(*entity)) {
      map->setKey(prefix, kPalmIsSugarcane, true);
      entity->save(prefix, map);
    }
  } else if (type == 200) {
    if (known->isRobotMovingHead(*entity)) {
      entity->save(prefix, map);
      map->setKey(prefix, kIsRobotMovingHead, true);
    }
  } else if (type == 201) {
    if (known->isRobotMoving(*entity)) {
      entity->save(prefix, map);
      map->setKey(prefix, kIsRobotMoving, true);
    }
  }
}

WorldSave::EntityPtr WorldSave::loadEntity(const std::string& prefix, MapPtr& map, ProcessingPtr& processing) const {
  if (!map) return nullptr;
  const std::shared_ptr<EntityRecordClasses> known = classes();

  std::uint32_t type = 0;
  const bool hasType = map->readOrDefault(prefix, kType, type, 0u);
  Vector3d saved;
  map->readOrDefault(prefix, kPosition, saved, Vector3d());
  const Vector4d position(saved);
  Vector3d unusedVector;
  map->readOrDefault(prefix, kRotation, unusedVector, Vector3d());
  map->readOrDefault(prefix, kOrientation, unusedVector, Vector3d());
  GrelkQuaternion rotation;
  map->readOrDefault(prefix, kRotQuat, rotation, GrelkQuaternion());
  std::uint32_t itemType = 0;
  map->readOrDefault(prefix, kInventoryType, itemType, 0u);

  EntityPtr entity;
  if (isOneOf(type, {4, 5, 26, 27})) {
    entity = known->createItem(itemType, 0.0, position);
  } else if (isFoodType(type)) {
    std::uint32_t foodType = 1;
    map->readOrDefault(prefix, kInventoryType, foodType, 1u);
    bool healthy = true;
    map->readOrDefault(prefix, kIsHealthy, healthy, true);
    entity = known->createItem(foodType, 0.0, position);
    if (entity) {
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
    std::weak_ptr<framework::Entity> weak = entity;
    entity->addAddedHook([weak, position] {
      if (const EntityPtr added = weak.lock()) {
        added->sendMessage(framework::messages::ObjectActionVectorMessage_base<63>(position));
      }
    });
  } else if (type == 11 || type == 28) {
    if (itemType != 0) {
      entity = known->createRegisteredItem(itemType, 0.0, position);
      ownLoad(entity, prefix, map);
    }
  } else if (type == 12) {
    entity = known->createWoodenTower(position, processing, false);
    ownLoad(entity, prefix, map);
  } else if (type == 14) {
    bool sugarcane = false;
    map->readOrDefault(prefix, kPalmIsSugarcane, sugarcane, false);
    if (sugarcane) {
      entity = known->createSugarcane(position, processing);
      ownLoad(entity, prefix, map);
    } else {
      bool damaged = false;
      bool renewingSent = false;
      map->readOrDefault(prefix, kIsDamaged, damaged, false);
      map->readOrDefault(prefix, kRenewingSent, renewingSent, false);
      entity = known->createFoodPalm(position, processing, damaged, renewingSent);
    }
  } else if (isOneOf(type, {24, 25, 30, 31, 204})) {
    entity = known->spawnBySceneType(type, position);
    ownLoad(entity, prefix, map);
  } else if (type == 200) {
    bool head = false;
    map->readOrDefault(prefix, kIsRobotMovingHead, head, false);
    if (head) {
      entity = known->createRobotMovingHead(position);
      ownLoad(entity, prefix, map);
    }
  } else if (type == 201) {
    bool moving = false;
    map->readOrDefault(prefix, kIsRobotMoving, moving, false);
    if (moving) {
      entity = known->createRobotMoving(position);
      ownLoad(entity, prefix, map);
    }
  } else if (type == 202) {
    entity = known->createRotorGrelk(position);
  } else if (type == 205) {
    entity = known->spawnRotorGrelkHouse(position);
    ownLoad(entity, prefix, map);
  } else {
    // A record of a kind nothing makes: a newer build's, or a damaged file.
    GRELK_WARN("Skipping entity " << prefix << ": "
                                  << (hasType ? "no maker for scene type " + std::to_string(type) : "it has no type"));
    return nullptr;
  }

  if (!entity) {
    // A known kind whose maker made nothing (not built yet, or the record's
    // own flags say no such entity).
    GRELK_WARN("Skipping entity " << prefix << ": no entity made of scene type " << type);
    return nullptr;
  }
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
