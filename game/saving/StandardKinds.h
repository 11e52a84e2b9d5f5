#pragma once
// The shapes the world's entity kinds come in, as the saving rules give them:
// the record rule of a kind's entry (EntityKindEntry.h). Whoever builds a
// kind's classes gives its entry the rule in its shape, with its own creator
// and class tests, e.g.
//   kinds.add(EntityKindEntry(SAPLING)
//                 .savedAs(std::make_shared<RegisteredItemKind>(createRegisteredItem, itemTypeOf))
//                 .withItem(ITEM_PALM_SAPLING, createPalmSapling));
//
//   shape               scene types                          own keys
//   ItemKind            PLAIN_ITEM, CIRCUIT_BOARD            none
//                       STONE_MINE, STONE                    saved, not read
//   FoodKind            FOOD, ROTTEN_FOOD, FUEL              none
//   RegisteredItemKind  SAPLING, CATAPULT                    saved and read
//   PlacedKind          BUDDY, AXE, DRILL, START_OBJECT,     read; saved by
//                       PORTAL, OIL_REFINERY, BOMB_GUN,      PORTAL, BOMB_GUN
//                       DIRT_BOMB_TOOL, WEAPON_BLUE_EYE,     and CANNON
//                       CANNON
//   OwnedKind           WOODEN_STOREHOUSE                    saved and read
//   PalmKind            PALM (food palm or sugarcane)        sugarcane's only
//   SpawnedKind         WOOD_LOG, FENCE, METAL_TREE,         saved and read
//                       DROVEN_HOUSE, GRELK_MINE_BOMB,
//                       ROTOR_GRELK_HOUSE
//                       ROTOR_GRELK                          saved, not read
//   FlaggedKind         ROBOT_HEAD, ROBOT_MOVING             saved and read
//
// Items are made again from "InventoryType", by the rule of the kind that
// owns the item type (EntityKinds::makeFromRecord); a placed kind is told its
// position (message 63) once it is in the world.
#include <cstdint>
#include <functional>
#include <optional>

#include "game/saving/EntityKinds.h"

namespace framework {
class Material;
}

namespace grelk {

using ProcessingEntityCreator = std::function<EntityKind::EntityPtr(
    const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing)>;
// The item type when the entity is an item that can be picked up and stored.
using ItemTypeOf = std::function<std::optional<std::uint32_t>(const framework::Entity&)>;
using EntityTest = std::function<bool(const framework::Entity&)>;

class ItemKind : public EntityKind {
 public:
  // ownSave: the item's own save adds keys (they are not read back: an item
  // is made again by its type alone).
  ItemKind(ItemCreator create, ItemTypeOf itemTypeOf, bool ownSave = false);
  bool describe(const framework::Entity& entity, const std::string& prefix, EntityRecordKeys& keys) const override;
  EntityPtr make(const EntityRecordToLoad& record) const override;
  bool makesByItemType() const override { return true; }

 private:
  ItemCreator m_Create;
  ItemTypeOf m_ItemTypeOf;
  bool m_OwnSave;
};

class FoodKind : public EntityKind {
 public:
  // The healthy flag when the entity is a food.
  using HealthOf = std::function<std::optional<bool>(const framework::Entity&)>;
  // Sets a food's healthy flag; false, changing nothing, when the entity is
  // no food.
  using SetHealthy = std::function<bool(framework::Entity&, bool healthy)>;
  // The look of food gone bad (the terrain material table's unhealthy-food
  // entry), put on layer 0 of the node of food that comes back unhealthy.
  // Whoever registers the kind hands it in from the Graphics it has; it is
  // asked at each load, since the kinds are registered before Graphics
  // exists. Empty, or giving no material: the food keeps its look.
  using UnhealthyMaterial = std::function<std::shared_ptr<framework::Material>()>;

  FoodKind(ItemCreator create, ItemTypeOf itemTypeOf, HealthOf healthOf, SetHealthy setHealthy,
           UnhealthyMaterial unhealthyMaterial);
  bool describe(const framework::Entity& entity, const std::string& prefix, EntityRecordKeys& keys) const override;
  // Item type 1 (a banana) and healthy when the record leaves them out; a
  // record whose item is no food keeps the item and drops the health.
  EntityPtr make(const EntityRecordToLoad& record) const override;
  bool makesByItemType() const override { return true; }

 private:
  ItemCreator m_Create;
  ItemTypeOf m_ItemTypeOf;
  HealthOf m_HealthOf;
  SetHealthy m_SetHealthy;
  UnhealthyMaterial m_UnhealthyMaterial;
};

class RegisteredItemKind : public EntityKind {
 public:
  RegisteredItemKind(ItemCreator createRegistered, ItemTypeOf itemTypeOf);
  bool describe(const framework::Entity& entity, const std::string& prefix, EntityRecordKeys& keys) const override;
  // Nothing for a record without an item type.
  EntityPtr make(const EntityRecordToLoad& record) const override;
  bool makesByItemType() const override { return true; }

 private:
  ItemCreator m_Create;
  ItemTypeOf m_ItemTypeOf;
};

class PlacedKind : public EntityKind {
 public:
  // itemTypeOf: the placed kinds that are items (the tools) write their
  // "InventoryType" beside the scene type, as every item's record does.
  PlacedKind(EntityCreator create, bool ownSave, ItemTypeOf itemTypeOf = nullptr);
  bool describe(const framework::Entity& entity, const std::string& prefix, EntityRecordKeys& keys) const override;
  // "Could not load entity: <scene type>" when the creator makes nothing.
  EntityPtr make(const EntityRecordToLoad& record) const override;

 private:
  EntityCreator m_Create;
  bool m_OwnSave;
  ItemTypeOf m_ItemTypeOf;
};

class SpawnedKind : public EntityKind {
 public:
  // ownSave, ownLoad: the entity's own save adds keys to the record, and its
  // own load reads them back (a kind may save keys it never reads).
  SpawnedKind(EntityCreator create, bool ownSave, bool ownLoad);
  bool describe(const framework::Entity& entity, const std::string& prefix, EntityRecordKeys& keys) const override;
  EntityPtr make(const EntityRecordToLoad& record) const override;

 private:
  EntityCreator m_Create;
  bool m_OwnSave;
  bool m_OwnLoad;
};

class OwnedKind : public EntityKind {
 public:
  explicit OwnedKind(ProcessingEntityCreator create);
  bool describe(const framework::Entity& entity, const std::string& prefix, EntityRecordKeys& keys) const override;
  EntityPtr make(const EntityRecordToLoad& record) const override;

 private:
  ProcessingEntityCreator m_Create;
};

class PalmKind : public EntityKind {
 public:
  struct PalmState {
    bool damaged = false;
    bool renewingMessageSent = false;
  };
  // The two flags when the entity is a food palm.
  using PalmStateOf = std::function<std::optional<PalmState>(const framework::Entity&)>;
  using PalmCreator = std::function<EntityPtr(const framework::Vector4d& position,
                                              const std::shared_ptr<framework::Processing>& processing, bool damaged,
                                              bool renewingMessageSent)>;

  PalmKind(PalmCreator createPalm, ProcessingEntityCreator createSugarcane, PalmStateOf palmStateOf,
           EntityTest isSugarcane);
  bool describe(const framework::Entity& entity, const std::string& prefix, EntityRecordKeys& keys) const override;
  EntityPtr make(const EntityRecordToLoad& record) const override;

 private:
  PalmCreator m_CreatePalm;
  ProcessingEntityCreator m_CreateSugarcane;
  PalmStateOf m_PalmStateOf;
  EntityTest m_IsSugarcane;
};

class FlaggedKind : public EntityKind {
 public:
  // Which of the record's class flags marks this kind.
  enum class Flag { RobotMovingHead, RobotMoving };

  FlaggedKind(Flag flag, EntityCreator create, EntityTest isKind);
  bool describe(const framework::Entity& entity, const std::string& prefix, EntityRecordKeys& keys) const override;
  EntityPtr make(const EntityRecordToLoad& record) const override;

 private:
  Flag m_Flag;
  EntityCreator m_Create;
  EntityTest m_IsKind;
};

}  // namespace grelk
