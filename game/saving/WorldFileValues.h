#pragma once
// The world's own values in "world.dat" (see WorldFile.h), read and written
// without the entities: the world file goes through here, and so can any
// check of the file on its own. A key of the wrong type reads as missing,
// with a "[warn ] " line from the map.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/math/GrelkVector.h"

namespace framework::data {
class DataMap;
}

namespace grelk {

// The latest game time a world file may hold, in kiloseconds: more than 30
// years of play, and still far inside what a 32-bit count of seconds holds.
constexpr float kMostGameKiloseconds = 1.0e6f;

struct WorldFileValues {
  std::optional<bool> fogEnabled;       // "FogEnabled", when the file holds it
  float gameKiloseconds = 0.0f;         // "Gametime"; 0 when absent, no number, or out of range
  framework::Vector3d playerPosition;   // "PlayerPosition"
  std::uint32_t entityCount = 0;        // "NumEntities": indices handed out
};

WorldFileValues readWorldFileValues(const framework::data::DataMap& map);
// Writes all four (the fog flag only when set).
void writeWorldFileValues(framework::data::DataMap& map, const WorldFileValues& values);

}  // namespace grelk
