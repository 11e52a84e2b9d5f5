// Tarvok's entry point. Start-up, the World and shutdown live in
// game/app/StartUp.h; this is where the parts of later subsystems (LAN,
// menus, key bindings, games) are handed to them as they are built.
#include <optional>
#include <utility>

#include "framework/input/XInputController.h"
#include "game/app/GameContent.h"
#include "game/app/GameMenus.h"
#include "game/app/GameStart.h"
#include "game/app/LanPlay.h"
#include "game/app/StartUp.h"
#include "game/gui/TextTable.h"
#include "game/items/InventoryFactory.h"

int main(int argc, char** argv) {
  // Pads through the system (evdev); the Processing makes the controller.
  framework::input::useSystemGamePads();
  grelk::ProgramParts parts;
  grelk::installGameStart(parts.world);
  grelk::installGameMenus(parts.world);
  grelk::installLanPlay(parts.world);
  // The texts in the language of "settings.cfg", before any window exists.
  parts.loadTexts = &grelk::loadTexts;
  // Lives until the program ends: the registry of entity kinds with it.
  std::optional<grelk::GameContent> content;
  parts.registerItems = [&content] {
    content.emplace();
    // Item names and descriptions follow a change of language.
    grelk::addLanguageChangeListener(&grelk::InventoryFactory::initTextsAndGroups);
  };
  return grelk::runProgram(argc, argv, std::move(parts));
}
