// "world.dat": the world's own values and its entity records. Whatever map
// a file decodes to, the game time taken is a number a game reaches, only records really
// present below "NumEntities" are visited, and values and records, written
// again by the game's writers, read back the same bit for bit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/EntityRecordLists.h"
#include "fuzz/FuzzSupport.h"
#include "game/saving/WorldFileValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  framework::data::DataMap map;
  if (!map.decode(fuzz::packetOf(data, size))) return 0;  // set aside whole by the world file
  grelk::WorldFileValues values = grelk::readWorldFileValues(map);
  FUZZ_CHECK(values.gameKiloseconds >= 0.0f && values.gameKiloseconds <= grelk::kMostGameKiloseconds,
             "the game clock starts at no number, or at a time no game reaches");
  const std::vector<grelk::EntityRecordKeys> records = fuzz::readRecords(map, values.entityCount);

  framework::data::DataMap out;
  fuzz::writeRecords(out, records);
  values.entityCount = static_cast<std::uint32_t>(records.size());
  grelk::writeWorldFileValues(out, values);
  const framework::data::DataMap read = fuzz::writtenAndRead(out);
  const grelk::WorldFileValues back = grelk::readWorldFileValues(read);
  FUZZ_CHECK(fuzz::sameBits(values.fogEnabled, back.fogEnabled) &&
                 fuzz::sameBits(values.gameKiloseconds, back.gameKiloseconds) &&
                 fuzz::sameBits(values.playerPosition, back.playerPosition) && values.entityCount == back.entityCount,
             "the world's values changed on their way through a file");
  FUZZ_CHECK(fuzz::sameRecords(records, fuzz::readRecords(read, back.entityCount)),
             "entity records changed on their way through a file");
  return 0;
}
