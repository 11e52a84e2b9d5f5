#include "game/saving/WorldFileValues.h"

#include <cmath>

#include "framework/platform/Logging.h"
#include "framework/data/DataMap.h"
#include "game/saving/EntityRecordKeys.h"

namespace grelk {

namespace {

constexpr const char* kFogEnabled = "FogEnabled";
constexpr const char* kGametime = "Gametime";
constexpr const char* kPlayerPosition = "PlayerPosition";

}  // namespace

WorldFileValues readWorldFileValues(const framework::data::DataMap& map) {
  WorldFileValues values;
  bool fog = false;
  if (map.readOrDefault("", kFogEnabled, fog, false)) values.fogEnabled = fog;
  values.gameKiloseconds = map.getOr<float>(kGametime, 0.0f);
  if (!std::isfinite(values.gameKiloseconds)) {
    // The clock would stop being a number, and with it the sky and the day.
    GRELK_WARN("The world file " << map.getFileName() << " holds a game time that is no number; it starts at 0");
    values.gameKiloseconds = 0.0f;
  } else if (!(values.gameKiloseconds >= 0.0f && values.gameKiloseconds <= kMostGameKiloseconds)) {
    // The clock counts up from 0; a time no game reaches is damage, and the
    // code that counts seconds of it need not be ready for any float.
    GRELK_WARN("The world file " << map.getFileName() << " holds a game time of " << values.gameKiloseconds
                                 << " ks, outside 0 to " << kMostGameKiloseconds << "; it starts at 0");
    values.gameKiloseconds = 0.0f;
  }
  // Read for completeness; the player file carries the position in use.
  values.playerPosition = map.getOr<framework::Vector3d>(kPlayerPosition, framework::Vector3d());
  values.entityCount = map.getOr<std::uint32_t>(kNumEntitiesKey, 0u);
  return values;
}

void writeWorldFileValues(framework::data::DataMap& map, const WorldFileValues& values) {
  if (values.fogEnabled) map.set(kFogEnabled, *values.fogEnabled);
  map.set(kGametime, values.gameKiloseconds);
  map.set(kPlayerPosition, values.playerPosition);
  map.set(kNumEntitiesKey, values.entityCount);
}

}  // namespace grelk
