// Tarvok's entry point. Start-up, the World and shutdown live in
// game/app/StartUp.h; this is where the parts of later subsystems (LAN,
// menus, key bindings, games) are handed to them as they are built.
#include <utility>

#include "game/app/GameStart.h"
#include "game/app/StartUp.h"
#include "game/items/objects/RegisterObjects.h"

int main(int argc, char** argv) {
  grelk::ProgramParts parts;
  grelk::installGameStart(parts.world);
  parts.registerItems = &grelk::registerWorldObjects;
  return grelk::runProgram(argc, argv, std::move(parts));
}
