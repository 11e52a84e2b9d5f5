// Writes the seed corpus of every fuzz target with the game's own writers:
// make_fuzz_seeds <folder> fills <folder>/<target>/ with a few small files
// each. Beside the ordinary files it writes the inputs of faults the
// fuzzing found ("regression-*"), so that every run tries them first.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "framework/data/Coder.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/network/EncodePayload.h"
#include "framework/network/FrameFormat.h"
#include "framework/platform/Random.h"
#include "fuzz/EntityRecordLists.h"
#include "game/app/GameData.h"
#include "game/app/Settings.h"
#include "game/network/ChunkData.h"
#include "game/world/ChunkFile.h"
#include "game/saving/EntityRecordKeys.h"
#include "game/world/IslandRecord.h"
#include "game/world/LevelFile.h"
#include "game/world/SimplexTerrain.h"
#include "game/saving/WorldFileValues.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using framework::Vector3d;
using framework::Vector4d;
using framework::data::DataMap;

// Each seed function builds small objects with fixed values, turns them into a byte vector through
// the real encoders and hands that to write(), which stores it under this root. Where a target
// expects more than a plain file image, such as a trailing type byte or a length before each read,
// a local helper adds it, so those helpers must stay in step with the target that takes the bytes
// apart. The functions share no other state of their own; main() must set this path before the
// first of them runs.
fs::path g_Root;

// Truncating makes a second run replace the seeds of the same name. Files under names no longer
// used are not removed, so a renamed seed leaves its old file in the folder.
void write(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path folder = g_Root / target;
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state and the write then does nothing, so this one
  // test covers the open as well. Exiting here leaves the seeds written so far in place.
  if (!out) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", (folder / name).c_str());
    std::exit(1);
  }
}

// Returning by value copies the bytes, so the result does not depend on the temporary encoder.
Bytes encoded(const DataMap& map) { return map.encode().getBuffer()->bytes(); }

// The braced types choose the overload of set(), and with it the type stored in the map; a bare
// literal could pick another. 4000000000 and 1 << 63 lie above the signed limits of their widths,
// so they come back right only if read as unsigned.
void dataMapSeeds() {
  DataMap every;
  every.set("a", std::int32_t{7});
  every.set("b", std::uint32_t{4000000000u});
  every.set("c", std::int64_t{-5});
  every.set("d", std::uint64_t{1} << 63);
  every.set("e", true);
  every.set("f", 0.5f);
  every.set("g", -2.25);
  every.set("h", std::string("Привет, мир"));
  every.set("i", Vector3d(1, 2, 3, 0));
  every.set("j", Vector4d(1, 2, 3, 4));
  every.set("k", framework::math::GrelkQuaternion(0, 0.6, 0, 0.8));
  write("data_map", "every-type", encoded(every));
  DataMap one;
  one.set("a", std::int32_t{7});
  write("data_map", "one-int32", encoded(one));
  Bytes cut = encoded(every);
  // Keeps the first half, rounded down, so the encoding breaks off before its end.
  cut.resize(cut.size() / 2);
  write("data_map", "cut-short", cut);
}

void coderSeeds() {
  // Steps 0..15 in order, the values they read written in the same order,
  // then the copy length and the step count (read from the end).
  Bytes steps;
  // The low four bits stay the step number: 13 becomes 0x2D, 14 becomes 0x2E and 15 becomes 0x2F.
  for (std::uint8_t s = 0; s < 16; ++s) steps.push_back(static_cast<std::uint8_t>(s | (s == 13 || s == 14 || s == 15 ? 0x20 : 0)));
  framework::Coder coder(512);
  // The thirteen values from here to the string belong to steps 0 to 12, one each and in that
  // order. Moving or adding a put shifts the bytes under all later steps.
  coder.put(std::int8_t{-3});
  coder.put(std::uint16_t{513});
  coder.put(std::int32_t{-70000});
  coder.put(std::uint32_t{4000000000u});
  coder.put(std::int64_t{-1});
  coder.put(std::uint64_t{42});
  coder.put(1.5f);
  coder.put(-0.0);
  coder.put(true);
  coder.put(Vector3d(1, 2, 3, 0));
  coder.put(Vector4d(4, 5, 6, 7));
  coder.put(framework::math::GrelkQuaternion());
  coder.putString("text");
  for (int i = 0; i < 3 * 6; ++i) coder.put(std::uint8_t(i));  // bytes, skip, sub-coder: 6 each
  Bytes seed = steps;
  const Bytes values = coder.getBuffer()->bytes();
  seed.insert(seed.end(), values.begin(), values.end());
  seed.push_back(0x10);
  seed.push_back(0x00);
  seed.push_back(static_cast<std::uint8_t>(steps.size()));
  write("coder", "every-step", seed);
}

void networkSeeds() {
  using framework::messages::PositionMessage;
  // Lays the input out as the payload target takes it apart: it reads integers from the end, so
  // the type byte comes last and the declared length before it, low byte first (40 becomes 28 00
  // 00 00 in hex). The declared length is a separate argument so that a seed can disagree with its
  // body.
  const auto payload = [](std::uint8_t type, std::uint32_t declared, const Bytes& body) {
    Bytes seed = body;
    for (int i = 0; i < 4; ++i) seed.push_back(static_cast<std::uint8_t>(declared >> (8 * i)));
    seed.push_back(type);
    return seed;
  };
  framework::Coder coder(40);
  PositionMessage(2.0, Vector4d(1.5, -3, 8, 1)).encode(coder);
  const Bytes body = coder.getBuffer()->bytes();
  // One 40-byte body serves four cases, since types 0, 2, 3 and 4 all select messages of the fixed
  // vector form in the target's switch. This one declares exactly what arrived and is taken.
  write("network_payload", "position", payload(0, 40, body));
  // Eight extra bytes follow the payload, as when more data has already arrived. The declared 40
  // still fits, so it must be taken and the coder must stop at 40, not 48.
  write("network_payload", "padded", payload(2, 40, [&] {
          Bytes padded = body;
          padded.resize(48, 0xEE);
          return padded;
        }()));
  // Both of these must be refused: 39 is not the fixed length, and 41 is neither that length nor
  // covered by the 40 bytes that arrived.
  write("network_payload", "short", payload(3, 39, body));
  write("network_payload", "too-long", payload(4, 41, body));

  // One of each other form, as the game writes it.
  namespace msg = framework::messages;
  // The type passed in must be the case number of the same message in the target's switch; with
  // another number the bytes would be tried against the wrong decoder. Only the bytes before the
  // coder's position belong to the message.
  const auto written = [&](const char* name, std::uint8_t type, const framework::network::NetworkMessage_base& m) {
    framework::Coder out;
    framework::network::encodePayload(m, out);
    const Bytes bytes(out.getData().begin(), out.getData().begin() + out.getPosition());
    write("network_payload", name, payload(type, static_cast<std::uint32_t>(bytes.size()), bytes));
  };
  msg::ConnectMessage join("name4711");
  join.setClientId(3);
  written("join", 5, join);
  written("leave", 6, msg::DisconnectMessage(3, "name4711"));
  written("text", 7, msg::ServerTextMessage("hello"));
  written("client-id", 8, msg::ClientIdMessage(2));
  msg::OtherClientsList list;
  list.add(1, "name1");
  list.add(2, "name2");
  written("client-list", 9, msg::OtherClientsMessage(list));
  msg::OtherClientsPositionData positions;
  positions.add(1, Vector4d(1.0, 2.0, 3.0, 0.0));
  written("positions", 10, msg::OtherClientsPositionsMessage(positions));
  written("all-chunks", 11, msg::ChunksSentMessage("All chunks sendt."));
  grelk::DensityLayer layer(grelk::ChunkIndex(1, -2, 3, 0));
  // Runs through -2.0 to 2.0 in steps of 0.5, so the densities have both signs and an exact zero
  // (i = 4).
  for (int i = 0; i < grelk::kSampleCount; ++i) layer[i].w = 0.5 * ((i % 9) - 4);
  written("chunk", 12, grelk::ChunkDataMessage(grelk::ChunkData::fromLayer(layer)));
}

// Reads as the frame reader's target takes them: a length byte, the bytes.
void frameReaderSeeds() {
  const auto frame = [](std::uint16_t id, const Bytes& payload) {
    return framework::network::makeFrame(id, payload.data(), payload.size())->bytes();
  };
  const Bytes example = frame(174, {1, 0, 0, 0});
  const Bytes text = frame(173, {3, 0, 0, 0, 'a', 'b', 'c'});
  // Cuts a stream into reads of readLength bytes, the last one shorter if need be: ten bytes at 3
  // become reads of 3, 3, 3 and 1. The length must not be 0, or the loop would not advance, and
  // each read must stay below 256 bytes to fit its length byte.
  const auto asReads = [](const Bytes& stream, std::size_t readLength) {
    Bytes seed;
    for (std::size_t i = 0; i < stream.size(); i += readLength) {
      const std::size_t n = std::min(readLength, stream.size() - i);
      seed.push_back(static_cast<std::uint8_t>(n));
      seed.insert(seed.end(), stream.begin() + static_cast<std::ptrdiff_t>(i),
                  stream.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    return seed;
  };
  Bytes two = example;
  two.insert(two.end(), text.begin(), text.end());
  // The same two frames arrive once in a single read and once a byte at a time, so frame borders
  // fall inside a read in one seed and every frame is split in the other.
  write("frame_reader", "two-frames-one-read", asReads(two, two.size()));
  write("frame_reader", "byte-by-byte", asReads(two, 1));
  Bytes badSum = example;
  // Flipping one bit guarantees a value other than the right one. The intact frame appended next
  // shows whether reading goes on after the bad one.
  badSum[9] ^= 1;
  badSum.insert(badSum.end(), text.begin(), text.end());
  write("frame_reader", "bad-checksum-then-good", asReads(badSum, 5));
  write("frame_reader", "refused-length", asReads({0x02, 0xAE, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00, 0x08, 0x00}, 3));
}

void chunkSeeds() {
  const grelk::ChunkIndex index(1, -2, 3, 0);
  grelk::DensityLayer terrain(index), second(index), lower(index);
  grelk::BlockStructure blocks(index);
  // The terrain repeats -1, 0, 1 and the second layer climbs by 0.25 a sample, so a swapped layer
  // or a shifted sample would show. The block types below run from -2 to 2 and so include negative
  // ones.
  for (int i = 0; i < grelk::kSampleCount; ++i) {
    terrain[i].w = (i % 3) - 1.0;
    second[i].w = 0.25 * i;
    lower[i].w = -0.5;
  }
  for (int i = 0; i < grelk::kBlockCount; ++i) blocks[i].type = (i % 5) - 2;
  // A null pointer leaves that layer out; the three files hold one layer, all four and none.
  write("chunk_file", "terrain", grelk::encodeChunkFile(true, &terrain, nullptr, nullptr, nullptr));
  write("chunk_file", "every-layer", grelk::encodeChunkFile(false, &terrain, &second, &blocks, &lower));
  write("chunk_file", "no-layer", grelk::encodeChunkFile(true, nullptr, nullptr, nullptr, nullptr));
}

Bytes levelBytes(const grelk::TerrainParameterBlock& block) {
  // Copying by iterators turns whatever container the level encoder returns into the vector
  // write() takes.
  const auto image = grelk::encodeLevelFile(block);
  return Bytes(image.begin(), image.end());
}

void levelSeeds() {
  // The seed must be set before the terrain is constructed, because that is when its parameters
  // are drawn; otherwise the file would differ from run to run.
  framework::platform::seedRandom(7);
  grelk::SimplexTerrain drawn;
  grelk::TerrainParameterBlock block;
  drawn.getParameters(block);
  write("level_file", "drawn", levelBytes(block));
  write("level_file", "superflat", levelBytes(grelk::TerrainParameterBlock()));
  // Found by fuzzing: a huge scale drove the noise's cell sums past 64 bits.
  grelk::TerrainParameterBlock huge = block;
  // The rest of the block keeps the drawn values, so only these two are unusual.
  huge.values[2] = 1e300;
  huge.values[3] = 64.0;
  write("level_file", "regression-huge-scale", levelBytes(huge));
}

// Fills in ordinary noise values, so a caller that wants a bad record changes just the field in
// question. Random islands get number -1 and all others 1.
grelk::IslandRecord island(const Vector4d& middle, int size, bool random) {
  grelk::IslandRecord record;
  record.middle = middle;
  record.size = size;
  record.random = random;
  record.number = random ? -1 : 1;
  record.octaves = 1.5;
  record.persistence = 30.0;
  record.scale = 0.03;
  return record;
}

Bytes islandsFile(const std::vector<grelk::IslandRecord>& records) {
  DataMap map;
  for (std::size_t i = 0; i < records.size(); ++i) {
    grelk::writeIslandRecord(map, grelk::islandRecordPrefix(static_cast<std::uint32_t>(i)), records[i]);
  }
  // The count comes from the list itself and so matches the records written; an empty list gives a
  // file with the count 0 alone.
  map.set(grelk::kNumIslandsKey, static_cast<std::uint32_t>(records.size()));
  return encoded(map);
}

void islandSeeds() {
  grelk::IslandRecord first = island(Vector4d(16, 0, 0, 0), 32, false);
  first.spawnPositions = {Vector4d(14, 4.5, -2, 0), Vector4d(18, 5.5, 3, 0)};
  grelk::IslandRecord small = island(Vector4d(3.5, 0, 83.5, 0), 8, true);
  small.renewPoints = {Vector4d(4, 2, 84, 0)};
  write("islands_file", "two-islands", islandsFile({first, small}));
  write("islands_file", "none", islandsFile({}));
  // Found by fuzzing: 64 octaves and a huge scale overflowed the noise.
  grelk::IslandRecord wild = island(Vector4d(40, 0, 0, 0), 32, false);
  wild.octaves = 64.0;
  wild.scale = 1e300;
  write("islands_file", "regression-huge-scale", islandsFile({wild}));
  // Found by fuzzing: an odd size was taken (half a cell lost), and renew
  // points had no bound (the mesher scanned them all for every vertex).
  grelk::IslandRecord odd = island(Vector4d(16, 0, 0, 0), 33, false);
  write("islands_file", "regression-odd-size", islandsFile({odd}));
  grelk::IslandRecord crowded = island(Vector4d(3.5, 0, 83.5, 0), 8, true);
  // The inclusive bound makes 65 points, each on a cell of its own: i = 0 gives (0, 2, 80), i = 63
  // gives (7, 2, 87) and i = 64 starts a new row at (0, 2, 88).
  for (int i = 0; i <= 64; ++i) crowded.renewPoints.emplace_back(i % 8, 2, 80 + i / 8, 0);
  write("islands_file", "regression-crowded-renew-points", islandsFile({crowded}));
}

std::vector<grelk::EntityRecordKeys> someRecords() {
  grelk::EntityRecordKeys item;
  item.type = 4;
  item.position = Vector3d(1.5, -2, 8.25, 0);
  item.inventoryType = 5;
  // Starts as a copy, so position and inventory type are those of the item; the palm and the robot
  // start from the defaults instead.
  grelk::EntityRecordKeys food = item;
  food.type = 8;
  food.isHealthy = false;
  grelk::EntityRecordKeys palm;
  palm.type = 14;
  palm.isDamaged = true;
  palm.renewingSent = false;
  grelk::EntityRecordKeys robot;
  robot.type = 200;
  robot.isRobotMovingHead = true;
  robot.rotQuat = framework::math::GrelkQuaternion(0, 0.6, 0, 0.8);
  return {item, food, palm, robot};
}

void entityRecordSeeds() {
  DataMap map;
  fuzz::writeRecords(map, someRecords());
  // Must equal the number of records someRecords() returns; raise it when a record is added there.
  map.set("NumEntities", std::int32_t{4});
  map.setKey("Entity_1", "Own", std::int32_t{77});  // an entity's own key
  write("entity_records", "four-kinds", encoded(map));
  DataMap huge;
  // The count claims over two thousand million records while a single one exists, at 123456. A
  // reader that tried every number up to the count would take far too long.
  huge.set("NumEntities", std::numeric_limits<std::int32_t>::max());
  huge.setKey("Entity_123456", "Type", std::uint32_t{12});
  write("entity_records", "huge-count", encoded(huge));
}

void worldSeeds() {
  DataMap map;
  const auto records = someRecords();
  fuzz::writeRecords(map, records);
  grelk::WorldFileValues values;
  values.fogEnabled = true;
  values.gameKiloseconds = 0.75f;
  values.playerPosition = Vector3d(13, -1.5, 0, 0);
  // Set before the values are written, since the count is stored with them and decides how many
  // records the reader looks for.
  values.entityCount = static_cast<std::uint32_t>(records.size());
  grelk::writeWorldFileValues(map, values);
  map.setKey("Mission1", "Stage", std::int32_t{2});
  write("world_file", "values-and-records", encoded(map));
  DataMap empty;
  grelk::writeWorldFileValues(empty, grelk::WorldFileValues());
  write("world_file", "empty-world", encoded(empty));
  // Found by fuzzing: a game time beyond a 32-bit count of seconds
  // overflowed the items' reminders.
  DataMap late;
  grelk::WorldFileValues lateValues;
  // 2.2e6 kiloseconds are 2.2e9 seconds, just above the signed 32-bit limit of 2147483647.
  lateValues.gameKiloseconds = 2.2e6f;
  grelk::writeWorldFileValues(late, lateValues);
  write("world_file", "regression-late-game-time", encoded(late));
}

void settingsSeeds() {
  grelk::Options defaults("");
  // Moves the options into the map that is encoded next; setters called after it would be missing
  // from the seed.
  defaults.storeSettings();
  write("settings_file", "defaults", encoded(*defaults.getSettings()));
  grelk::Options changed("");
  changed.setLanguageChosen(grelk::kLanguageRussian);
  changed.setDeveloperFeedback(false);
  changed.setUploadEndpoint("http://127.0.0.1:8080/stats");
  changed.storeSettings();
  write("settings_file", "russian-with-endpoint", encoded(*changed.getSettings()));
}

void gameDataSeeds() {
  grelk::GameData data("", "");
  data.setWorldName("World 1");
  data.setLastPlayed("World 1", 1700000000);
  data.setLastPlayed("Мир", 200);
  data.setFullscreen(false);
  // As with the options, the map has to be filled from the object before it is encoded.
  data.storeIntoMap();
  write("game_data_file", "two-worlds", encoded(*data.getDataMap()));
  // Found by fuzzing: times near the 64-bit limits overflowed the list's
  // arithmetic and the year of its label. The game data's own writer
  // clamps, so the map writes them.
  DataMap extreme;  // a copy of its own: copies of a map share entries
  extreme.decode(data.getDataMap()->encode());
  // The smallest and the largest value together are the worst case for a comparison by
  // subtraction: their difference is 2^64 - 1, which no signed 64-bit number holds.
  extreme.set("Timestamp_0", std::numeric_limits<std::int64_t>::min());
  extreme.set("Timestamp_1", std::numeric_limits<std::int64_t>::max());
  write("game_data_file", "regression-extreme-times", encoded(extreme));
}

// The command line's words, each ended by a zero byte.
Bytes commandLine(const std::vector<std::string>& words) {
  Bytes bytes;
  for (const std::string& word : words) {
    bytes.insert(bytes.end(), word.begin(), word.end());
    bytes.push_back(0);
  }
  // Drops the last zero, so it separates words: "a" and "b" become a, 0, b. An empty list has no
  // zero to drop, and pop_back() on an empty vector is undefined.
  if (!bytes.empty()) bytes.pop_back();
  return bytes;
}

void graphicsSettingsSeeds() {
  DataMap narrow;
  narrow.set("FOV", 0.5f);
  write("graphics_settings_file", "narrow", encoded(narrow));
  // Found by fuzzing: a field of view that is no number hid the world and
  // was saved back.
  DataMap none;
  // Every ordered comparison with NaN is false, so a limit check that only asks "too small?" or
  // "too large?" lets it through.
  none.set("FOV", std::numeric_limits<float>::quiet_NaN());
  write("graphics_settings_file", "regression-no-number", encoded(none));
}

void commandLineSeeds() {
  // Names every option that declareCommandLineOptions() declares, in long and short forms, with a
  // value as its own word (-a) and one joined by "=" (--port). A new option there needs a word
  // here.
  write("command_line", "every-option",
        commandLine({"--superflat", "--single", "-c", "-s", "-d", "-a", "10.0.0.2", "--port=4000", "--videocapture",
                     "--noskybox", "--capture", "--replay", "--nographics", "--nophysics", "--continue", "-h"}));
  // "abc" is taken as the port's value and "stray" belongs to no option. parseCommandLine() looks
  // for stray words first, so it refuses the line before it checks the port.
  write("command_line", "refused", commandLine({"--port", "abc", "stray"}));
  // Found by fuzzing: the option parser's error text looped for ever on a
  // word holding its placeholders.
  write("command_line", "regression-placeholders",
        commandLine({"--x%canonical_option%", "--%original_token%", "-p%value%"}));
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage, while write() exits with 1 when a file cannot be written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
    return 2;
  }
  g_Root = argv[1];
  dataMapSeeds();
  coderSeeds();
  networkSeeds();
  chunkSeeds();
  levelSeeds();
  islandSeeds();
  entityRecordSeeds();
  worldSeeds();
  settingsSeeds();
  gameDataSeeds();
  commandLineSeeds();
  graphicsSettingsSeeds();
  frameReaderSeeds();
  return 0;
}
