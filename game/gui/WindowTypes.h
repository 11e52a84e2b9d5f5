#pragma once
// The fourteen windows of the game by type: each window's constructor
// argument and its index in the GUI's registry, as GuiMessage names them.
#include <cstdint>

namespace grelk::gui {

enum WindowType : std::int32_t {
  kStartMenu = 0,
  kGameMenu = 1,
  kInventoryWindow = 2,
  kNewGameMenu = 3,
  kNewGameInfoMenu = 4,
  kLoadGameMenu = 5,
  kOptionsMenu = 6,
  kHelpTextLog = 7,
  kExperienceMenu = 8,
  kCraftingMenu = 9,
  kInventoryExploreWindow = 10,
  kGameOverMenu = 11,
  kMultiplayerOptions = 12,
  kPlayerInventoryMenu = 13,
};

constexpr std::int32_t kWindowTypeCount = 14;

constexpr bool isWindowType(std::int32_t type) { return type >= 0 && type < kWindowTypeCount; }

}  // namespace grelk::gui
