// "gamedata.dat": whatever map a file decodes to, every world name taken
// passes the naming rules, every last-played time lies in its range and
// makes a list line without overflow, and the fields stored again by the
// game data's own writer read back the same.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/app/GameData.h"
#include "game/app/WorldFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bound to no file and no saves folder: only the map is used.
  grelk::GameData gameData("", "");
  if (!gameData.getDataMap()->decode(fuzz::packetOf(data, size))) return 0;  // set aside whole
  gameData.loadFromMap();
  const std::string world = gameData.getWorldName();
  FUZZ_CHECK(world.empty() || grelk::worldNameProblem(world).empty(), "a world name that breaks the rules was taken");
  const std::map<std::string, std::int64_t> played = gameData.getLastPlayedMap();
  for (const auto& [name, time] : played) {
    FUZZ_CHECK(grelk::worldNameProblem(name).empty(), "a listed world name breaks the rules");
    FUZZ_CHECK(time >= 0 && time <= grelk::kLatestLastPlayed, "a last-played time out of range was taken");
    for (std::int64_t now : {std::int64_t{0}, std::int64_t{1700000000}, std::numeric_limits<std::int64_t>::max(),
                             std::numeric_limits<std::int64_t>::min()}) {
      grelk::makeWorldListEntry(name, time, now);
    }
  }

  gameData.storeIntoMap();
  grelk::GameData again("", "");
  again.getDataMap()->decode(gameData.getDataMap()->encode());
  again.loadFromMap();
  FUZZ_CHECK(again.getWorldName() == world && again.isFullscreen() == gameData.isFullscreen() &&
                 again.getLastPlayedMap() == played,
             "the game data changed on its way through a file");
  return 0;
}
