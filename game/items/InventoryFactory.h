#pragma once
// The item registry's facade: builds the registry and the group table once
// at start-up and answers every question about an item type (scene type,
// produce limit, texts, icons, recipes). It is also the one place where
// entities of an item type are made.
//
// The tables are filled on the main thread before any worker starts and only
// read afterwards, so they need no lock; the one later write (the texts, on a
// change of language) writes the same values again.
//
// Every lookup takes any number: a type outside 0 to 105 (as a damaged save
// file may hold) reads as a default record instead of past the table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/math/GrelkVector.h"
#include "game/items/Cost.h"
#include "game/items/ItemRecord.h"
#include "game/items/ItemTypes.h"
#include "game/texts/Texts.h"

namespace framework {
class Entity;
}

namespace grelk {

class InventoryData;
class InventoryDataItem;

class InventoryFactory {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;

  // Fills the registry and the group table (see ItemRegistry.cpp); called
  // once by the program entry before any world exists. Running it again
  // rebuilds the same tables.
  static void registerItemTypes();
  // Sets every record's name and description text and the group table.
  // Idempotent: it also runs after each change of language.
  static void initTextsAndGroups();

  // The record of a type; the default record for a number outside the table.
  static const InventoryItemInfo& getRecord(std::int64_t type);
  // The group table's entry; the empty entry for a group outside the table.
  static const InventoryGroupInfo& getGroupInfo(std::int64_t group);

  static std::int32_t getSceneType(std::int64_t type);
  // How many entities of the type a producer keeps around it: 15 of food and
  // fuel, 5 of saplings and stones, none of anything else.
  static std::int32_t getProduceLimit(std::int64_t type);
  static Texts getNameText(std::int64_t type);
  static Texts getDescriptionText(std::int64_t type);
  static std::string getImageFile(std::int64_t type);

  // Recipes (ItemRecipes.cpp).
  static Cost getCost(std::int64_t type);
  // Appends, in id order, every enabled type whose recipe the inventory can
  // pay for.
  static void findCraftableItems(const std::shared_ptr<InventoryData>& inventory,
                                 std::vector<InventoryItemType>& out);
  // The types whose recipe uses the type, directly or through its group; a
  // type is listed once per matching ingredient.
  static std::vector<InventoryItemType> findRecipesUsing(std::int64_t type);
  // The icon of an ingredient: its type's, else its group's, else "none.png".
  static std::string getIngredientImage(const CostEntry& entry);
  // The widget toolkit's markup that shows one ingredient, with or without
  // its count.
  static std::string formatIngredientMarkup(const CostEntry& entry, bool withCount);

  // Entities (ItemEntities.cpp). All may give an empty pointer: nothing made.
  // The general way to put an item into the world: the items up to 30, the
  // storehouse (101) and the buddy (102).
  static EntityPtr createEntity(std::int64_t type, double value, const framework::Vector4d& position);
  // The entity of an item up to 30.
  static EntityPtr createRegisteredItemEntity(std::int64_t type, double value, const framework::Vector4d& position);
  // The entity instance an inventory slot keeps: value 0 at the origin.
  static EntityPtr createItemEntity(std::int64_t type);
  // An entity of a randomly chosen type of the group, with value 10.
  static EntityPtr createRandomItemOfGroup(std::int64_t group, const framework::Vector4d& position);

  // The inventory's description of a type (InventoryDataItem.cpp).
  static std::shared_ptr<InventoryDataItem> createInventoryDataItem(std::int64_t type);
};

// The registry's entity rule behind createRegisteredItemEntity and
// createItemEntity: the special creators by type, else the record's creator.
std::shared_ptr<framework::Entity> createItemEntityForType(std::int64_t type, double value,
                                                           const framework::Vector4d& position);

}  // namespace grelk
