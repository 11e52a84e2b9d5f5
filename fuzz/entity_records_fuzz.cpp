// The entity files beside the chunks ("<chunk>.dm"): "NumEntities" (int32)
// and one group of keys per entity. Whatever map a file decodes to, the
// loader visits only groups really present below the count, in number
// order; their keys, written again as the saver numbers them, read back the
// same bit for bit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/EntityRecordLists.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  framework::data::DataMap map;
  if (!map.decode(fuzz::packetOf(data, size))) return 0;  // set aside whole by the loader
  const std::int32_t count = map.getOr<std::int32_t>("NumEntities", 0);
  const std::vector<grelk::EntityRecordKeys> records = fuzz::readRecords(map, count);

  framework::data::DataMap out;
  fuzz::writeRecords(out, records);
  out.set("NumEntities", static_cast<std::int32_t>(records.size()));
  const framework::data::DataMap read = fuzz::writtenAndRead(out);
  const std::vector<grelk::EntityRecordKeys> back =
      fuzz::readRecords(read, read.getOr<std::int32_t>("NumEntities", 0));
  FUZZ_CHECK(fuzz::sameRecords(records, back), "entity records changed on their way through a file");
  return 0;
}
