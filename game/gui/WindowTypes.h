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

// The menus outside play. While one of them is shown the game's keys rest
// (no walking, no crafting window behind the start menu); the windows of
// play (the HUD, experience, crafting, explore, inventory) keep them, so
// their own keys close them again.
constexpr bool isMenuOutsidePlay(std::int32_t type) {
  switch (type) {
    case kStartMenu:
    case kGameMenu:
    case kNewGameMenu:
    case kNewGameInfoMenu:
    case kLoadGameMenu:
    case kOptionsMenu:
    case kHelpTextLog:
    case kGameOverMenu:
    case kMultiplayerOptions:
      return true;
    default:
      return false;
  }
}

}  // namespace grelk::gui
