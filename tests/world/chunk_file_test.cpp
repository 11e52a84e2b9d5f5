/*
 * Checks the chunk file format in memory and on disk. Layers with known values are encoded, and
 * the image is compared with hand-worked bytes or decoded again. The disk tests then cover
 * writing, loading, a missing file, damaged files and a write that cannot succeed, looking at the
 * returned status, the log and what is left in the folder. Each disk test works in a temporary
 * folder of its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>

#include "game/world/ChunkFile.h"
#include "tests/world/LogCapture.h"
#include "tests/world/TempFolder.h"

namespace {

using framework::ChunkIndex;
using grelk::BlockStructure;
using grelk::DensityLayer;

DensityLayer layerWithValues(double base) {
  DensityLayer layer(ChunkIndex(1, -2, 3, 0), grelk::kTerrainLayerOffset);
  // Quarter steps are exact in a double, so values can be compared with plain equality, and
  // differing samples expose a shifted or reordered layer.
  for (int i = 0; i < grelk::kSampleCount; ++i) layer[i].w = base + i * 0.25;
  return layer;
}

TEST(ChunkFile, ATerrainOnlyChunkIs5845BytesWithItsHeader) {
  const DensityLayer terrain = layerWithValues(-3.0);
  const auto image = grelk::encodeChunkFile(true, &terrain, nullptr, nullptr, nullptr);
  // The 13 header bytes are followed by 729 samples of 8 bytes: 13 + 5832 = 5845.
  ASSERT_EQ(image.size(), 5845u);
  // After the magic byte and the three cell counts, byte 4 is the ready flag and byte 5 says that
  // a terrain layer follows.
  const std::vector<unsigned char> header = {0x2A, 8, 8, 8, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<unsigned char>(image.begin(), image.begin() + 13), header);
  // Sample 1 holds -2.75: 0xC006000000000000 little-endian.
  const std::vector<unsigned char> value = {0, 0, 0, 0, 0, 0, 0x06, 0xC0};
  EXPECT_EQ(std::vector<unsigned char>(image.begin() + 21, image.begin() + 29), value);
  EXPECT_EQ(grelk::encodeChunkFile(false, nullptr, nullptr, nullptr, nullptr).size(), 13u);
}

TEST(ChunkFile, AllLayersRoundTripInFileOrder) {
  // The bases differ, so two swapped layers would already disagree at sample 0.
  const DensityLayer terrain = layerWithValues(-3.0), second = layerWithValues(7.0), lower = layerWithValues(100.0);
  BlockStructure blocks(ChunkIndex(1, -2, 3, 0));
  blocks.at(0, 0, 1).type = 200;  // stored as 0xC8
  blocks.at(7, 7, 7).type = -1;
  blocks.at(3, 2, 1).type = 7;
  const auto image = grelk::encodeChunkFile(false, &terrain, &second, &blocks, &lower);
  // All four layers are present: 13 + 3 * 5832 + 512 one-byte blocks = 18021 bytes.
  ASSERT_EQ(image.size(), grelk::kLargestChunkFile);
  // Cell (0, 0, 1) has index 1, and finding it here shows that the blocks follow two density
  // layers and come before the lower one.
  EXPECT_EQ(image[13 + 2 * 5832 + 1], 0xC8);

  grelk::ChunkFileContents contents;
  std::string reason;
  ASSERT_TRUE(grelk::decodeChunkFile(image.data(), image.size(), contents, reason)) << reason;
  EXPECT_FALSE(contents.ready);
  // Stops the test before the loops index layers that were not decoded.
  ASSERT_TRUE(contents.hasTerrain && contents.hasSecond && contents.hasBlocks && contents.hasLower);
  for (int i = 0; i < grelk::kSampleCount; ++i) {
    ASSERT_EQ(contents.terrain[i], terrain[i].w);
    ASSERT_EQ(contents.second[i], second[i].w);
    ASSERT_EQ(contents.lower[i], lower[i].w);
  }
  // Decoded blocks are signed bytes, so the stored 200 comes back as 200 - 256 = -56.
  EXPECT_EQ(contents.blocks[BlockStructure::indexOf(0, 0, 1)], -56);
  EXPECT_EQ(contents.blocks[BlockStructure::indexOf(7, 7, 7)], -1);
  EXPECT_EQ(contents.blocks[BlockStructure::indexOf(3, 2, 1)], 7);
  EXPECT_EQ(contents.blocks[0], 0);
}

TEST(ChunkFile, WrittenFilesLoadBackAndMissingFilesSaySo) {
  worldtest::TempFolder folder("chunk_file_roundtrip");
  const DensityLayer lower = layerWithValues(0.5);
  const std::string path = folder.path("0_0_0.chunk");
  ASSERT_TRUE(grelk::writeChunkFile(path, grelk::encodeChunkFile(true, nullptr, nullptr, nullptr, &lower)));
  grelk::ChunkFileContents contents;
  ASSERT_EQ(grelk::loadChunkFile(path, contents), grelk::ChunkFileLoad::Loaded);
  EXPECT_TRUE(contents.ready);
  EXPECT_FALSE(contents.hasTerrain);
  ASSERT_TRUE(contents.hasLower);
  EXPECT_EQ(contents.lower[728], lower[728].w);
  EXPECT_EQ(grelk::loadChunkFile(folder.path("9_9_9.chunk"), contents), grelk::ChunkFileLoad::Missing);
  // Nothing but the file itself is left in the folder (no temporary files).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.folder()), {}), 1);
}

// Damaged files never reach the chunk: every kind is logged, kept aside as
// ".bad" and reported, so the terrain is generated instead.
TEST(ChunkFile, DamagedFilesAreKeptAside) {
  const DensityLayer terrain = layerWithValues(-1.0);
  const auto good = grelk::encodeChunkFile(true, &terrain, nullptr, nullptr, nullptr);
  // The helpers each start from the valid image and alter one thing, so a case fails for the
  // reason in its name.
  auto changed = [&](std::size_t at, unsigned char value) {
    auto bytes = good;
    bytes[at] = value;
    return bytes;
  };
  auto cut = [&](std::size_t size) { return std::vector<unsigned char>(good.begin(), good.begin() + size); };
  auto longer = [&](std::size_t extra) {
    auto bytes = good;
    bytes.resize(bytes.size() + extra, 0);
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  // The cuts at 12 and 5844 are one byte short of the header and of the whole file. Setting byte 7
  // promises 512 block bytes that the unchanged length cannot hold.
  const Case cases[] = {
      {"empty", {}},
      {"one byte", cut(1)},
      {"inside the header", cut(12)},
      {"wrong magic", changed(0, '#')},
      {"nine cells", changed(2, 9)},
      {"flag of 2", changed(6, 2)},
      {"ready of 7", changed(4, 7)},
      {"cut inside a layer", cut(5844)},
      {"one byte too many", longer(1)},
      {"longer than any chunk file", longer(grelk::kLargestChunkFile)},
      {"says it has a block layer it lacks", changed(7, 1)},
  };
  worldtest::TempFolder folder("chunk_file_damaged");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const std::string path = folder.path("3_-1_2.chunk");
    // Each damaged file gets a copy of its own; older ones stay.
    const std::string copy = path + (i == 0 ? ".bad" : ".bad." + std::to_string(i));
    worldtest::writeBytes(path, c.bytes);
    // A new capture for each case keeps an earlier case's message from satisfying the check below.
    worldtest::LogCapture log;
    grelk::ChunkFileContents contents;
    EXPECT_EQ(grelk::loadChunkFile(path, contents), grelk::ChunkFileLoad::Damaged) << c.name;
    EXPECT_FALSE(contents.hasTerrain || contents.ready) << c.name;
    EXPECT_TRUE(contents.terrain.empty()) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    // The copy must hold the damaged bytes unaltered, including the empty file of the first case.
    EXPECT_EQ(worldtest::readBytes(copy), c.bytes) << c.name;
    EXPECT_TRUE(log.contains("[error] Damaged chunk file " + path)) << c.name;
  }
}

TEST(ChunkFile, AFailedWriteIsReportedAndLeavesNoTemporaryFile) {
  worldtest::TempFolder folder("chunk_file_write_fails");
  // A non-empty folder under the chunk's name cannot be replaced by a file.
  const std::string path = folder.path("1_1_1.chunk");
  std::filesystem::create_directories(path + "/inside");
  worldtest::LogCapture log;
  const DensityLayer terrain = layerWithValues(2.0);
  EXPECT_FALSE(grelk::writeChunkFile(path, grelk::encodeChunkFile(true, &terrain, nullptr, nullptr, nullptr)));
  EXPECT_TRUE(log.contains("[error] "));
  EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
  // The iterator does not descend, so the one entry is the blocking folder itself; a leftover
  // temporary file beside it would make two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.folder()), {}), 1);
}

}  // namespace
