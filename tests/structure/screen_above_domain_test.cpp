// The screen stands above the domain: no module of the game's domain (the
// world, the items, the player, the creatures, the missions, the network,
// ...) depends on a module of the screen (the Graphics container and its
// frame, the widget toolkit's windows, the window's input), directly or
// through other modules. Only the composition root (game/app) puts the two
// together. An arrow from the domain up to the screen would make every test
// and every headless host of a domain module link the window and the
// toolkit's windows, and let domain code reach into them.
//
// The modules and their dependencies are read from the CMake files that
// declare them (ModuleGraph.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "structure/ModuleGraph.h"

namespace {

using structuretest::arrowsInto;
using structuretest::declaredModules;
using structuretest::Module;
using structuretest::Modules;
using structuretest::ownsAFolderOf;

// The folders of the screen, and of the composition root, from the
// project's root; a module owning one of them (or a folder below one) is
// of the screen, or the root.
const std::vector<std::string> kScreenFolders = {"game/graphics", "game/gui", "game/input"};
const std::vector<std::string> kRootFolders = {"game/app"};

// Every domain module (neither the screen nor the root) that reaches a
// screen module, with the way it goes.
std::vector<std::string> arrowsUpToTheScreen(const Modules& modules) {
  return arrowsInto(
      modules,
      [](const Module& module) { return !ownsAFolderOf(module, kScreenFolders) && !ownsAFolderOf(module, kRootFolders); },
      kScreenFolders);
}

struct LayerCase {
  std::string name;
  std::string cmake;
  std::vector<std::string> arrows;
};

TEST(ScreenAboveDomain, ArrowsFromTheDomainUpToTheScreenAreFoundHoweverTheyRun) {
  const std::string screen =
      "tarvok_module(game_scene FOLDERS game/scene DEPENDS framework_rendering)\n"
      "tarvok_module(game_items FOLDERS game/items DEPENDS game_scene)\n"
      "tarvok_module(game_graphics FOLDERS game/graphics DEPENDS game_scene)\n"
      "tarvok_module(game_gui FOLDERS game/gui\n  DEPENDS game_graphics game_items\n  LIBS tarvok_cegui)\n"
      "tarvok_module(game_gui_inventory FOLDERS game/gui/inventory DEPENDS game_gui)\n";
  const std::vector<LayerCase> cases = {
      {"the screen over the domain", screen, {}},
      {"the composition root over both",
       screen + "tarvok_module(game_app FOLDERS game/app DEPENDS game_gui_inventory game_items)\n", {}},
      {"a domain module on the screen", screen + "tarvok_module(game_player FOLDERS game/player DEPENDS game_gui)\n",
       {"game_player -> game_gui"}},
      {"through a subfolder of the screen",
       screen + "tarvok_module(game_missions FOLDERS game/missions DEPENDS game_gui_inventory)\n",
       {"game_missions -> game_gui_inventory"}},
      {"through other domain modules, over lines",
       screen +
           "tarvok_module(game_player_hints FOLDERS game/player/hints DEPENDS game_items\n"
           "  game_gui)\n"
           "tarvok_module(game_player FOLDERS game/player DEPENDS game_player_hints)\n"
           "tarvok_module(game_creatures FOLDERS game/creatures DEPENDS game_items game_player)\n",
       {"game_creatures -> game_player -> game_player_hints -> game_gui", "game_player -> game_player_hints -> game_gui",
        "game_player_hints -> game_gui"}},
      {"a library or an excluded file named like the screen is no arrow",
       screen +
           "tarvok_module(game_world FOLDERS game/world DEPENDS game_scene LIBS game_gui EXCLUDE game/gui/x.cpp)\n",
       {}},
      {"a comment is no arrow",
       screen + "# tarvok_module(game_world FOLDERS game/world DEPENDS game_gui)\n"
                "tarvok_module(game_world FOLDERS game/world DEPENDS game_scene) # DEPENDS game_gui\n",
       {}},
  };
  for (const LayerCase& layer : cases) {
    EXPECT_EQ(arrowsUpToTheScreen(declaredModules(layer.cmake)), layer.arrows) << layer.name;
  }
}

TEST(ScreenAboveDomain, NoDomainModuleOfTheGameDependsOnTheScreen) {
  Modules modules = structuretest::declaredModulesOfTheProject();
  // The declarations were read: the screen and the domain are there.
  ASSERT_GT(modules.count("game_gui"), 0u);
  ASSERT_GT(modules.count("game_player"), 0u);
  ASSERT_FALSE(modules["game_gui"].depends.empty());

  std::string shown;
  for (const std::string& arrow : arrowsUpToTheScreen(modules)) shown += "  " + arrow + "\n";
  EXPECT_TRUE(shown.empty()) << "domain modules that depend on the screen (move what they need of it down into a "
                                "leaf or into the domain, and let the screen depend on them):\n"
                             << shown;
}

}  // namespace
