// Tarvok's entry point. Start-up, the World and shutdown live in
// game/app/StartUp.h; this is where the parts of later subsystems (LAN,
// menus, key bindings, games) are handed to them as they are built.
#include <utility>

#include "framework/input/XInputController.h"
#include "game/app/GameContent.h"
#include "game/app/GameStart.h"
#include "game/app/StartUp.h"

int main(int argc, char** argv) {
  // Pads through the system (evdev); the Processing makes the controller.
  framework::input::useSystemGamePads();
  grelk::ProgramParts parts;
  grelk::installGameStart(parts.world);
  parts.registerItems = &grelk::registerGameContent;
  return grelk::runProgram(argc, argv, std::move(parts));
}
