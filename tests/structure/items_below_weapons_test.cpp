// The items stand below the weapons: no module of the items (the inventory,
// the objects, the plants, ...) depends on a module of the weapons (the
// explosions, the tools, the bombs, ...), directly or through other
// modules. What both need (the death latch, the explosion looks, the blast
// request) lives in the items; the composition root plugs the explosions
// into the blast request. An arrow from the items up to the weapons would
// let a fuel barrel or a corn reach into the weapons' domain again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "structure/ModuleGraph.h"

namespace {

const std::vector<std::string> kItemFolders = {"game/items"};
const std::vector<std::string> kWeaponFolders = {"game/weapons"};

std::vector<std::string> arrowsFromItemsToWeapons(const structuretest::Modules& modules) {
  return structuretest::arrowsInto(
      modules, [](const structuretest::Module& module) { return structuretest::ownsAFolderOf(module, kItemFolders); },
      kWeaponFolders);
}

struct ItemsCase {
  std::string name;
  std::string cmake;
  std::vector<std::string> arrows;
};

TEST(ItemsBelowWeapons, ArrowsFromTheItemsToTheWeaponsAreFoundHoweverTheyRun) {
  const std::string layers =
      "tarvok_module(game_items FOLDERS game/items DEPENDS framework)\n"
      "tarvok_module(game_items_production FOLDERS game/items/production DEPENDS game_items)\n"
      "tarvok_module(game_weapons_explosions FOLDERS game/weapons/explosions DEPENDS game_items)\n"
      "tarvok_module(game_weapons_tools FOLDERS game/weapons/tools DEPENDS game_items_production)\n";
  const std::vector<ItemsCase> cases = {
      {"the weapons over the items", layers, {}},
      {"a subfolder of the items on a weapon",
       layers + "tarvok_module(game_items_plants FOLDERS game/items/plants DEPENDS game_weapons_explosions)\n",
       {"game_items_plants -> game_weapons_explosions"}},
      {"through a module of neither",
       layers +
           "tarvok_module(game_world FOLDERS game/world DEPENDS game_weapons_tools)\n"
           "tarvok_module(game_items_placing FOLDERS game/items/placing\n  DEPENDS game_items game_world)\n",
       {"game_items_placing -> game_world -> game_weapons_tools"}},
      {"a module of neither on the weapons is no concern of this rule",
       layers + "tarvok_module(game_creatures FOLDERS game/creatures DEPENDS game_weapons_tools)\n", {}},
      {"a folder only named like the items is not the items",
       layers + "tarvok_module(game_itemsx FOLDERS game/itemsx DEPENDS game_weapons_tools)\n", {}},
  };
  for (const ItemsCase& c : cases) {
    EXPECT_EQ(arrowsFromItemsToWeapons(structuretest::declaredModules(c.cmake)), c.arrows) << c.name;
  }
}

TEST(ItemsBelowWeapons, NoModuleOfTheItemsDependsOnTheWeapons) {
  structuretest::Modules modules = structuretest::declaredModulesOfTheProject();
  // The declarations were read: the items and the weapons are there.
  ASSERT_GT(modules.count("game_items_plants"), 0u);
  ASSERT_GT(modules.count("game_weapons_explosions"), 0u);
  ASSERT_FALSE(modules["game_items_plants"].depends.empty());

  std::string shown;
  for (const std::string& arrow : arrowsFromItemsToWeapons(modules)) shown += "  " + arrow + "\n";
  EXPECT_TRUE(shown.empty()) << "item modules that depend on the weapons (move what both need down into the "
                                "items, or hand it in from the composition root):\n"
                             << shown;
}

}  // namespace
