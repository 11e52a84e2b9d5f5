// The data map, the store of every saved file: any bytes decode without
// reading outside the file or allocating more than it holds; what decoded
// (the whole file, or the entries before the damage) is written and read
// back unchanged, and then encodes to the same bytes again; the safe reads
// of the file loaders never raise and never insert.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/data/DataMap.h"
#include "fuzz/FuzzSupport.h"

namespace {

using framework::Vector3d;
using framework::Vector4d;
using framework::data::DataMap;
using framework::math::GrelkQuaternion;

// The loaders' reads of one key as every type.
void readAsEveryType(const DataMap& map, const std::string& key) {
  map.getOr<std::int32_t>(key, 0);
  map.getOr<std::uint32_t>(key, 0);
  map.getOr<std::int64_t>(key, 0);
  map.getOr<std::uint64_t>(key, 0);
  map.getOr<bool>(key, false);
  map.getOr<float>(key, 0.0f);
  map.getOr<double>(key, 0.0);
  map.getOr<std::string>(key, "");
  map.getOr<Vector3d>(key, Vector3d());
  map.getOr<Vector4d>(key, Vector4d());
  map.getOr<GrelkQuaternion>(key, GrelkQuaternion());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DataMap map;
  map.decode(fuzz::packetOf(data, size));

  const DataMap read = fuzz::writtenAndRead(map);
  FUZZ_CHECK(fuzz::sameEntries(map, read), "a decoded map changed on its way through a file");
  FUZZ_CHECK(map.encode().getBuffer()->bytes() == read.encode().getBuffer()->bytes(),
             "one map encodes to two different files");

  // Two keys reach every branch of the reads (each mistyped read formats a
  // log line, which is what costs the time).
  const std::size_t before = map.size();
  if (!map.empty()) {
    readAsEveryType(map, map.getEntries().begin()->first);
    readAsEveryType(map, map.getEntries().rbegin()->first);
  }
  readAsEveryType(map, "no such key");
  FUZZ_CHECK(map.size() == before, "a safe read inserted a key");
  return 0;
}
