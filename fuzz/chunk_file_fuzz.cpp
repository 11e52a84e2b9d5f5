// "<x>_<y>_<z>.chunk": any bytes decode or are refused with a reason,
// without reading outside the file; a decoded chunk is written again by the
// game's writer into a file of the same length, which decodes to the same
// layers bit for bit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/world/ChunkFile.h"

namespace {

using grelk::ChunkFileContents;

bool sameContents(const ChunkFileContents& a, const ChunkFileContents& b) {
  // Compares bytes, because with == a NaN sample would differ from itself. The empty test comes
  // before memcmp since data() of an empty vector may be null.
  const auto sameDoubles = [](const std::vector<double>& x, const std::vector<double>& y) {
    return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0);
  };
  return a.ready == b.ready && a.hasTerrain == b.hasTerrain && a.hasSecond == b.hasSecond &&
         a.hasBlocks == b.hasBlocks && a.hasLower == b.hasLower && sameDoubles(a.terrain, b.terrain) &&
         sameDoubles(a.second, b.second) && a.blocks == b.blocks && sameDoubles(a.lower, b.lower);
}

// Sets only w of each sample. values is indexed without a check, so it must hold at least
// kSampleCount numbers; callers test the layer's has flag first.
void fill(grelk::DensityLayer& layer, const std::vector<double>& values) {
  for (int i = 0; i < grelk::kSampleCount; ++i) layer[i].w = values[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChunkFileContents contents;
  std::string reason;
  if (!grelk::decodeChunkFile(data, size, contents, reason)) {
    FUZZ_CHECK(!reason.empty(), "a refused chunk file gives no reason");
    FUZZ_CHECK(!contents.hasTerrain && contents.terrain.empty() && contents.blocks.empty(),
               "a refused chunk file left layers behind");
    return 0;
  }
  const grelk::ChunkIndex index(0, 0, 0, 0);
  grelk::DensityLayer terrain(index), second(index), lower(index);
  grelk::BlockStructure blocks(index);
  if (contents.hasTerrain) fill(terrain, contents.terrain);
  if (contents.hasSecond) fill(second, contents.second);
  if (contents.hasLower) fill(lower, contents.lower);
  if (contents.hasBlocks) {
    for (int i = 0; i < grelk::kBlockCount; ++i) blocks[i].type = contents.blocks[i];
  }
  // An absent layer goes in as a null pointer, not as its unfilled object, so that the has flags
  // can come back the same: contents with terrain alone pass &terrain and three nulls.
  const std::vector<unsigned char> written = grelk::encodeChunkFile(
      contents.ready, contents.hasTerrain ? &terrain : nullptr, contents.hasSecond ? &second : nullptr,
      contents.hasBlocks ? &blocks : nullptr, contents.hasLower ? &lower : nullptr);
  // Stricter than comparing layers: if the decoder accepted surplus bytes that the writer does not
  // produce, the layers could still match but the length would not.
  FUZZ_CHECK(written.size() == size, "a chunk written again has another length");
  // A fresh object, so that a layer lost in writing cannot be hidden by what the first decode
  // left.
  ChunkFileContents again;
  FUZZ_CHECK(grelk::decodeChunkFile(written.data(), written.size(), again, reason), "a written chunk is refused");
  FUZZ_CHECK(sameContents(contents, again), "a chunk changed on its way through a file");
  return 0;
}
