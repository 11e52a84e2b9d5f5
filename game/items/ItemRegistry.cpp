// Building the item registry and the group table, and the lookups over them.
#include <utility>

#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/ItemTables.h"

namespace grelk {
namespace itemtables {

// Has its full size from the first call, so an index within the registry is valid even before
// registerItemTypes has run and then finds a default record.
std::vector<InventoryItemInfo>& registry() {
  static std::vector<InventoryItemInfo> table(kItemRegistrySize);
  return table;
}

// Entries that initTextsAndGroups does not fill, such as the one for GROUP_NONE, keep an empty
// name and image.
std::vector<InventoryGroupInfo>& groups() {
  static std::vector<InventoryGroupInfo> table(kGroupTableSize);
  return table;
}

}  // namespace itemtables

namespace ItemRegistry_cpp {

namespace a = assets;

// One constant line of registration data, from which registerItemTypes builds a full record.
struct ItemRow {
  InventoryItemType id;
  InventoryGroup group;
  SceneType sceneType;
  // A reference, not a copy: the asset name strings must outlive the row table.
  const std::string& imageFile;
  // Special types are made by createItemEntityForType with their value;
  // their records keep no creator.
  bool special;
};

// In the order the registry stores them.
const std::vector<ItemRow>& itemRows() {
  // Each row is stored at the index of its id, so a repeated id would replace the earlier record.
  // The storehouse, the buddy and the recipe-only types are not listed; registerItemTypes
  // completes their records separately.
  static const std::vector<ItemRow> rows = {
      {ITEM_BANANA, GROUP_FOOD, FOOD, a::iconBanana, false},
      {ITEM_FRUIT, GROUP_FOOD, FOOD, a::iconFruit, false},
      {ITEM_PALM_SAPLING, GROUP_NONE, SAPLING, a::iconPalmBaby, true},
      {ITEM_DIRT_BOMB, GROUP_NONE, BOMB_BROWN, a::iconDirtBomb, false},
      {ITEM_LONG_METAL_PIECE, GROUP_METAL, PLAIN_ITEM, a::iconHalvSquadLong, true},
      {ITEM_METAL_PIECE, GROUP_METAL, PLAIN_ITEM, a::iconHalvSquad, true},
      {ITEM_METAL_CYLINDER, GROUP_METAL, PLAIN_ITEM, a::iconCylinder, true},
      {ITEM_METAL_BUILDING_PIECE, GROUP_METAL, PLAIN_ITEM, a::iconPlaneLong, true},
      {ITEM_BRIDGE, GROUP_NONE, PLAIN_ITEM, a::iconBridge, false},
      {ITEM_SUGARCANE_SAPLING, GROUP_NONE, SAPLING, a::iconSeed, true},
      {ITEM_SUGAR, GROUP_NONE, FOOD, a::iconSugar, false},
      {ITEM_STICK, GROUP_WOOD, PLAIN_ITEM, a::iconStick, true},
      {ITEM_BANANA_SPLIT, GROUP_FOOD, FOOD, a::iconBananaSplit, false},
      {ITEM_FUEL, GROUP_FOOD, FUEL, a::iconBarrel, false},
      {ITEM_ROTTEN_BANANA, GROUP_BAD_FOOD, FOOD, a::iconBadBanana, false},
      {ITEM_BOMB_GUN, GROUP_WEAPON, TOOL_ITEM, a::iconBombGun, false},
      {ITEM_CANNON, GROUP_WEAPON, TOOL_ITEM, a::iconCannon, false},
      {ITEM_BLUE_EYE, GROUP_WEAPON, WEAPON_BLUE_EYE, a::iconEyeBlue, false},
      {ITEM_AXE, GROUP_WEAPON, AXE, a::iconAxe, false},
      {ITEM_DRILL, GROUP_WEAPON, DRILL, a::iconPickaxe, false},
      {ITEM_BOMB_GATHER, GROUP_METAL, PLAIN_ITEM, a::iconBombGather, false},
      {ITEM_OIL_REFINERY, GROUP_FACTORY, OIL_REFINERY, a::iconOilRefinery, false},
      {ITEM_PORTAL, GROUP_NONE, PORTAL, a::iconPortal, false},
      {ITEM_WOODEN_BOX, GROUP_WOOD, PLAIN_ITEM, a::iconWoodenBox, false},
      {ITEM_RED_CIRCUIT_BOARD, GROUP_NONE, CIRCUIT_BOARD, a::iconCardboardRed, false},
      {ITEM_GREEN_CIRCUIT_BOARD, GROUP_NONE, CIRCUIT_BOARD, a::iconCardboardGreen, false},
      {ITEM_STONE_MINE, GROUP_NONE, STONE_MINE, a::iconStoneMine, false},
      {ITEM_STONE, GROUP_STONE, STONE, a::iconStone, true},
      {ITEM_CATAPULT, GROUP_NONE, CATAPULT, a::iconCatapult, false},
      {ITEM_FIRE_BOMB, GROUP_NONE, FIRE_BOMB, a::iconFireBomb, false},
  };
  return rows;
}

// The record's creator: the creator table's entry for the type, given the
// position alone.
ItemEntityMaker recordCreator(InventoryItemType type) {
  return [type](const framework::Vector4d& position) {
    const ItemCreator creator = getItemCreator(type);
    return creator ? creator(static_cast<std::uint32_t>(type), 0.0, position) : nullptr;
  };
}

// The index is not checked, so the type must lie within the registry. Only the two text fields
// change.
void setText(InventoryItemType type, std::int32_t name, std::int32_t description) {
  InventoryItemInfo& record = itemtables::registry()[type];
  record.nameText = static_cast<Texts>(name);
  record.descriptionText = static_cast<Texts>(description);
}

// Lets getRecord return a reference for a type outside the registry. Its id is NO_ITEM, its group
// GROUP_NONE and its recipe empty, so callers need no null check.
const InventoryItemInfo& defaultRecord() {
  static const InventoryItemInfo record;
  return record;
}

const InventoryGroupInfo& emptyGroup() {
  static const InventoryGroupInfo group;
  return group;
}

}  // namespace ItemRegistry_cpp

// Builds the registry in a fixed order: clear it, store the item rows, then add effects, recipes,
// the records outside the rows, and texts. The rows must come first because each one replaces a
// whole record, while the later steps change single fields. A repeated call starts again from
// default records.
void InventoryFactory::registerItemTypes() {
  using namespace ItemRegistry_cpp;
  auto& registry = itemtables::registry();
  // References to records obtained earlier must not be used after this, since assign replaces the
  // elements.
  registry.assign(kItemRegistrySize, InventoryItemInfo{});

  for (const ItemRow& row : itemRows()) {
    InventoryItemInfo record;
    record.id = row.id;
    record.group = row.group;
    record.sceneType = static_cast<std::int32_t>(row.sceneType);
    record.imageFile = row.imageFile;
    record.value = 150.0;
    // The flagged rows must be the same types that takesValue lists in ItemEntities.cpp. A type
    // flagged here but missing there would reach an empty creator, and createItemEntityForType
    // would return null for it.
    if (!row.special) record.creator = recordCreator(row.id);
    registry[row.id] = std::move(record);
  }

  // Fields not set stay 0, and applyItemEffect sends no message for a zero, so a banana only
  // heals, by 100.
  registry[ITEM_BANANA].effect.health = 100.0;
  registry[ITEM_BANANA_SPLIT].effect.strength = 1.0;
  registry[ITEM_FUEL].effect.energy = 20.0;
  registry[ITEM_SUGAR].effect.energy = 5.0;

  itemtables::storeRecipes();

  const std::pair<InventoryItemType, const std::string*> ownClasses[] = {
      {ITEM_WOODEN_STOREHOUSE, &a::iconWoodenHouse}, {ITEM_BUDDY, &a::iconBuddy},
      {RECIPE_ONLY_STICKS, &a::iconNone},            {RECIPE_ONLY_METAL, &a::iconNone},
      {RECIPE_ONLY_CYLINDERS, &a::iconNone}};
  // Sets only the id and the image, so the recipes and the enabled flags written by storeRecipes
  // survive. The id must not stay NO_ITEM, or findCraftableItems would pass over the storehouse
  // and the buddy. Their creator stays empty, as createEntity takes them to the creator table
  // directly.
  for (const auto& [type, image] : ownClasses) {
    registry[type].id = type;
    registry[type].imageFile = *image;
  }

  initTextsAndGroups();
}

// Derives most text numbers from the type number by a fixed offset, so renumbering item types or
// inserting texts shifts names and descriptions unless the offsets change too.
void InventoryFactory::initTextsAndGroups() {
  using namespace ItemRegistry_cpp;
  // Names: 1 to 8 are 38 to 45, the bridge 46 and the stick 47 (their texts
  // were added in that order), 11 to 22 are 48 to 59, the storehouse 60, the
  // buddy 61, 23 to 30 are 62 to 69.
  // Descriptions: 1 to 4 are 70 to 73, then 7, 6, 8, 5 are 74 to 77, the
  // bridge 78, the stick 79, 11 to 22 are 80 to 91, the storehouse 92, the
  // buddy 93, 23 to 30 are 94 to 101.
  const std::int32_t metalDescriptions[] = {77, 75, 74, 76};  // types 5, 6, 7, 8
  // Type 1 gets name 37 + 1 = 38 and description 69 + 1 = 70. Type 5 gets name 42, but its
  // description comes from the array at index 0, which is 77.
  for (std::int32_t type = ITEM_BANANA; type <= ITEM_METAL_BUILDING_PIECE; ++type)
    setText(static_cast<InventoryItemType>(type), 37 + type,
            type <= ITEM_DIRT_BOMB ? 69 + type : metalDescriptions[type - ITEM_LONG_METAL_PIECE]);
  setText(ITEM_BRIDGE, 46, 78);
  setText(ITEM_STICK, 47, 79);
  // Type 11 gets 48 and 80, type 22 gets 59 and 91.
  for (std::int32_t type = ITEM_SUGARCANE_SAPLING; type <= ITEM_PORTAL; ++type)
    setText(static_cast<InventoryItemType>(type), 37 + type, 69 + type);
  setText(ITEM_WOODEN_STOREHOUSE, 60, 92);
  setText(ITEM_BUDDY, 61, 93);
  // The offsets are two higher than before because the storehouse and the buddy take two numbers
  // in each sequence: type 23 gets 39 + 23 = 62 and 71 + 23 = 94.
  for (std::int32_t type = ITEM_WOODEN_BOX; type <= ITEM_FIRE_BOMB; ++type)
    setText(static_cast<InventoryItemType>(type), 39 + type, 71 + type);

  auto& groups = itemtables::groups();
  const std::pair<std::int32_t, const std::string*> groupRows[] = {
      {102, &a::iconGroupMetal}, {104, &a::iconGroupWood},  {103, &a::iconGroupFood},
      {105, &a::iconBadBanana},  {106, &a::iconGroupWeapon}, {107, &a::iconOilRefinery}};
  // Group g reads row g - 1, so the rows must stay in the order of the group numbers. The text
  // numbers do not follow that order: the second row has 104 and the third 103.
  for (std::int32_t group = GROUP_METAL; group <= GROUP_FACTORY; ++group) {
    groups[group].nameText = static_cast<Texts>(groupRows[group - 1].first);
    groups[group].imageFile = *groupRows[group - 1].second;
  }
}

// Never fails: an index without a registered type gives a default record, as a type outside the
// registry does. Callers tell both by the id NO_ITEM.
const InventoryItemInfo& InventoryFactory::getRecord(std::int64_t type) {
  return isRegistryIndex(type) ? itemtables::registry()[type] : ItemRegistry_cpp::defaultRecord();
}

const InventoryGroupInfo& InventoryFactory::getGroupInfo(std::int64_t group) {
  return isGroupTableIndex(group) ? itemtables::groups()[group] : ItemRegistry_cpp::emptyGroup();
}

std::int32_t InventoryFactory::getSceneType(std::int64_t type) { return getRecord(type).sceneType; }

// Goes by the scene type in the record, not by the one an entity carries. The rotten banana is
// FOOD in its record and so gets 15, while a metal cylinder is PLAIN_ITEM and gets 0.
std::int32_t InventoryFactory::getProduceLimit(std::int64_t type) {
  switch (getSceneType(type)) {
    case FOOD:
    case FUEL:
      return 15;
    case SAPLING:
    case STONE:
      return 5;
    default:
      return 0;
  }
}

Texts InventoryFactory::getNameText(std::int64_t type) { return getRecord(type).nameText; }
Texts InventoryFactory::getDescriptionText(std::int64_t type) { return getRecord(type).descriptionText; }
// Returns a copy, which is empty for an unknown type; getIngredientImage relies on that to choose
// its fallback picture.
std::string InventoryFactory::getImageFile(std::int64_t type) { return getRecord(type).imageFile; }

}  // namespace grelk
