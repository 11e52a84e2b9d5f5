// Tarvok's entry point. Start-up, the World and shutdown live in
// game/app/StartUp.h; this is where the parts of later subsystems (LAN,
// menus, key bindings, games) are handed to them as they are built.
#include <utility>

#include "game/app/GameStart.h"
#include "game/app/StartUp.h"
#include "game/items/RegisterItems.h"
#include "game/items/plants/PlantCreators.h"

int main(int argc, char** argv) {
  grelk::ProgramParts parts;
  grelk::installGameStart(parts.world);
  // Every module's item creators first, then the registry that uses them.
  parts.registerItems = [] {
    grelk::registerPlantCreators();
    grelk::registerItems();
  };
  return grelk::runProgram(argc, argv, std::move(parts));
}
