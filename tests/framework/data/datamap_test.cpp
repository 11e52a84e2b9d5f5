/*
 * Checks a keyed store of typed values against file images put together by hand, so that an error
 * made alike in writing and reading still shows. Small helpers build the expected records, and the
 * tests compare them with what the map encodes or saves, or feed them to it, whole or damaged.
 * Later tests cover failed saves, key building, and the reads that insert, throw or fall back. The
 * global allocation functions are replaced for the whole test program, but record sizes only while
 * a flag is on, which the damage test sets around a single decode.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "framework/data/DataMap.h"

using datatest::FileSizeLimit;
using datatest::LogCatcher;
using datatest::readFile;
using datatest::writeFile;
using framework::Vector3d;
using framework::Vector4d;
using framework::data::DataMap;
using framework::data::DataValue;
using framework::math::GrelkQuaternion;

// Records the largest single allocation while a test asks for it, to show
// that a damaged file never makes the loader allocate what the file does
// not hold.
namespace {
// Atomic because the replaced operator new serves every thread of the program, not just the one
// running the test.
std::atomic<bool> g_TrackAllocations{false};
std::atomic<std::size_t> g_LargestAllocation{0};
}  // namespace

// GCC 12 mistakes this standard malloc/free replacement for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_TrackAllocations.load(std::memory_order_relaxed)) {
    std::size_t largest = g_LargestAllocation.load();
    // A failed exchange reloads the current maximum into largest, so the loop ends once this size
    // is stored or another thread has recorded one at least as big.
    while (size > largest && !g_LargestAllocation.compare_exchange_weak(largest, size)) {
    }
  }
  // malloc may return null for zero bytes, while operator new has to return a usable pointer, so a
  // request for 0 asks for 1.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// File bytes built by hand, independent of the coder.
std::string u32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// Copies the value as it lies in memory, so the expected bytes are little-endian only on a
// little-endian machine. The argument's type sets the length: raw(1.5) gives 8 bytes, raw(0.785f)
// gives 4.
template <typename T>
std::string raw(const T& v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof(T));
}
// Key length, key, type tag, value. For "a" with an int32 that is 4 + 1 + 4 + 4 = 13 bytes.
std::string entry(const std::string& key, std::uint32_t tag, const std::string& value) {
  return u32(static_cast<std::uint32_t>(key.size())) + key + u32(tag) + value;
}
// The length counts the entry but not the 8-byte header, made of the length itself and a zero
// word. The 13-byte entry above thus becomes a record of 21 bytes.
std::string record(const std::string& key, std::uint32_t tag, const std::string& value) {
  const std::string e = entry(key, tag, value);
  return u32(static_cast<std::uint32_t>(e.size())) + u32(0) + e;
}
std::string bytesOf(const framework::data::Packet& packet) {
  const auto& b = packet.getBuffer()->bytes();
  return std::string(b.begin(), b.end());
}
// 182 is the id that encode gives its own packets, as the next test checks.
framework::data::Packet packetOf(const std::string& bytes) {
  return framework::data::Packet(182, std::make_shared<framework::data::Buffer>(bytes.size(), bytes.data()));
}

using DataMapFiles = datatest::TempFolder;

TEST(DataMap, OneInt32EncodesToTheTwentyOneByteRecord) {
  DataMap map;
  map.set("a", std::int32_t{7});
  const framework::data::Packet packet = map.encode();
  EXPECT_EQ(182, packet.getId());
  // Entry length 13, the zero word, key length 1, the letter a, tag 1 and the value 7. An empty
  // map has no header of its own and encodes to no bytes at all.
  const unsigned char expected[] = {0x0D, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0x61,
                                    0x01, 0, 0, 0, 0x07, 0, 0, 0};
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected), sizeof(expected)), bytesOf(packet));
  EXPECT_TRUE(DataMap().encode().getBuffer()->empty());
}

// The tag and value bytes are spelled out apart from the value, so the writer is not checked
// against itself.
struct TypedCase {
  std::string key;
  DataValue value;
  std::uint32_t tag;
  std::string valueBytes;
};

// One value or more for each tag. The number types are written out because they decide which
// alternative the map stores. The text counts bytes, not letters: 6 for "Grelk " and 2 for each of
// three Cyrillic letters make 12. The fourth component of a Vector3d is written too, and 1e300,
// too large for a float, shows that components are stored as doubles.
std::vector<TypedCase> everyType() {
  const Vector3d v3(1.5, -2, 3, 0.25);
  const Vector4d v4(-1, 2.5, 1e300, 0);
  const GrelkQuaternion q(0.1, 0.2, 0.3, 0.9);
  return {
      {"i32", std::int32_t{-2}, 1, raw(std::int32_t{-2})},
      {"u32", std::uint32_t{4000000000u}, 2, raw(std::uint32_t{4000000000u})},
      {"i64", std::int64_t{-5000000000LL}, 3, raw(std::int64_t{-5000000000LL})},
      {"u64", std::uint64_t{1ULL << 63}, 4, raw(std::uint64_t{1ULL << 63})},
      {"yes", true, 9, std::string(1, '\x01')},
      {"no", false, 9, std::string(1, '\x00')},
      {"f", 0.785f, 10, raw(0.785f)},
      {"d", 1.2566371, 11, raw(1.2566371)},
      {"text", std::string("Grelk \xd0\x9c\xd0\xb8\xd1\x80"), 30,
       u32(12) + "Grelk \xd0\x9c\xd0\xb8\xd1\x80"},
      {"empty", std::string(), 30, u32(0)},
      {"v3", v3, 40, raw(1.5) + raw(-2.0) + raw(3.0) + raw(0.25)},
      {"v4", v4, 41, raw(-1.0) + raw(2.5) + raw(1e300) + raw(0.0)},
      {"q", q, 42, raw(0.1) + raw(0.2) + raw(0.3) + raw(0.9)},
  };
}

TEST_F(DataMapFiles, EveryValueTypeIsWrittenByteExactAndReadBackWithItsType) {
  const std::vector<TypedCase> cases = everyType();
  DataMap map(path("all.dat"));
  for (const TypedCase& c : cases) map.set(c.key, c.value);
  ASSERT_TRUE(map.save());

  std::map<std::string, std::string> records;  // ascending, like the file
  for (const TypedCase& c : cases) records[c.key] = record(c.key, c.tag, c.valueBytes);
  std::string expected;
  for (const auto& r : records) expected += r.second;
  EXPECT_EQ(expected, readFile(path("all.dat")));

  DataMap back(path("all.dat"));
  EXPECT_EQ(DataMap::LoadResult::Loaded, back.getLoadResult());
  ASSERT_EQ(cases.size(), back.size());
  // at() finds the entry without inserting one, as get would. The held type is compared before the
  // value, so a number that came back in another type fails even if it is equal.
  for (const TypedCase& c : cases) {
    const DataValue& loaded = back.getEntries().at(c.key);
    EXPECT_EQ(c.value.which(), loaded.which()) << c.key;
    EXPECT_TRUE(c.value == loaded) << c.key;
  }
  EXPECT_EQ(0.785f, back.get<float>("f"));
  EXPECT_EQ(Vector3d(1.5, -2, 3, 0.25), back.get<Vector3d>("v3"));
  EXPECT_THROW(back.get<double>("f"), boost::bad_get);  // a float stays a float
  EXPECT_THROW(back.get<Vector4d>("v3"), boost::bad_get);
}

TEST(DataMap, RecordsAreInByteOrderOfTheirKeys) {
  DataMap map;
  // Bytes compare as unsigned: "B" (0x42) comes before "a" (0x61), the slash (0x2F) puts "a/b_1"
  // before "ab", and 0xC3 comes after all ASCII letters.
  const std::vector<std::string> inserted = {"b", "\xc3\xa9", "ab", "B", "a", "", "a/b_1"};
  for (const auto& key : inserted) map.set(key, std::int32_t{1});
  const std::string bytes = bytesOf(map.encode());
  std::vector<std::string> order;
  for (std::size_t at = 0; at < bytes.size();) {
    std::uint32_t length, keyLength;
    // Records may start at any offset, so the numbers are copied out rather than read through a
    // cast pointer. The key length sits behind the 8-byte header and the key at 12. For "B" the
    // entry length is 13, so the next record starts 21 bytes on.
    std::memcpy(&length, bytes.data() + at, 4);
    std::memcpy(&keyLength, bytes.data() + at + 8, 4);
    order.push_back(bytes.substr(at + 12, keyLength));
    at += 8 + length;
  }
  EXPECT_EQ((std::vector<std::string>{"", "B", "a", "a/b_1", "ab", "b", "\xc3\xa9"}), order);
}

TEST(DataMap, UnknownTagsLoadAsInt32ZeroAndTheRestStillLoads) {
  DataMap map;
  map.set("old", true);
  // The loader cannot know how long a value with tag 5 is. Only the record length, 4 + 7 + 4 + 6 =
  // 21, lets it step over the value to the next record. The second "next" replaces the type as
  // well as the value.
  const std::string bytes = record("mystery", 5, "\x01\x02\x03\x04\x05\x06") +
                            record("next", 11, raw(2.5)) + record("next", 1, raw(std::int32_t{9})) +
                            record("z", 30, u32(2) + "ok") + record("b", 9, "\x01");
  ASSERT_TRUE(map.decode(packetOf(bytes)));
  EXPECT_FALSE(map.contains("old")) << "decode replaces the entries";
  EXPECT_EQ(0, map.get<std::int32_t>("mystery"));
  EXPECT_EQ(9, map.get<std::int32_t>("next")) << "the later record wins";
  EXPECT_EQ("ok", map.get<std::string>("z"));
  EXPECT_TRUE(map.get<bool>("b")) << "a record out of key order still loads";
  EXPECT_EQ("b", map.getEntries().begin()->first);
}

// The good record in front shows how far a load got before it met the damage.
struct DamagedCase {
  const char* what;
  std::string tail;  // follows one good record "a" = 7
};

// Every count must be checked against the bytes of its own entry, not just those of the file. In
// the case where a key runs into the next record, it claims 20 bytes and 26 follow in the image,
// but its 9-byte entry has only 5 left after the count.
TEST(DataMap, DamagedImagesFailCleanlyWithoutOverAllocating) {
  const std::string good = record("a", 1, raw(std::int32_t{7}));
  const std::string big = u32(0xFFFFFFF0u);
  const DamagedCase cases[] = {
      {"cut inside a record header", u32(13) + "\x00\x00"},
      {"length passes the end", u32(100) + u32(0) + entry("b", 1, raw(std::int32_t{1}))},
      {"length near 2^32", u32(0xFFFFFFFFu) + u32(0) + entry("b", 1, raw(std::int32_t{1}))},
      {"key count near 2^32", u32(12) + u32(0) + big + "b" + u32(1) + raw(std::int32_t{1})},
      {"key passes its entry into the next record",
       u32(9) + u32(0) + u32(20) + "b" + u32(1) + record("c", 1, raw(std::int32_t{1}))},
      {"text count near 2^32", u32(13) + u32(0) + entry("b", 30, big + "x")},
      {"value cut short", u32(13) + u32(0) + entry("b", 11, raw(std::int32_t{1}))},
      {"vector cut short", u32(40) + u32(0) + entry("b", 41, std::string(30, '\0'))},
      {"tag cut short", u32(7) + u32(0) + u32(1) + "b" + "\x01\x00"},
  };
  for (const DamagedCase& c : cases) {
    const framework::data::Packet packet = packetOf(good + c.tail);
    DataMap map;
    LogCatcher log;
    // Reset for each case, and tracked only during decode, so the strings and the packet built by
    // the test do not count. Reserving room for a claimed count such as 0xFFFFFFF0 would ask for
    // almost 4 GiB, far over the 4096 allowed.
    g_LargestAllocation = 0;
    g_TrackAllocations = true;
    const bool loaded = map.decode(packet);
    g_TrackAllocations = false;
    EXPECT_FALSE(loaded) << c.what;
    EXPECT_TRUE(log.contains("[error] Error loading DataMap: ")) << c.what;
    EXPECT_EQ(7, map.get<std::int32_t>("a")) << c.what << ": entries before the damage stay";
    EXPECT_FALSE(map.contains("b")) << c.what;
    EXPECT_LT(g_LargestAllocation.load(), 4096u) << c.what;
  }
}

TEST_F(DataMapFiles, DamagedFileIsReportedAndCanBeSetAside) {
  // The cut falls inside the tag: 8 header bytes, 4 of key length and 1 of key leave just 2 of its
  // 4 bytes.
  writeFile(path("world.dat"), record("a", 1, raw(std::int32_t{7})).substr(0, 15));
  // Must exist before the map, whose constructor already loads the file and logs the error.
  LogCatcher log;
  DataMap map(path("world.dat"));
  EXPECT_TRUE(log.contains("[error] Error loading DataMap: "));
  EXPECT_EQ(DataMap::LoadResult::Damaged, map.getLoadResult());
  EXPECT_TRUE(map.setDamagedFileAside());
  // The damaged file has moved to the .bad name with its 15 bytes intact, so the next load finds
  // nothing and reports Missing rather than Damaged.
  EXPECT_FALSE(framework::data::readPacketFromFile(path("world.dat")));
  EXPECT_EQ(15u, readFile(path("world.dat.bad")).size());
  EXPECT_FALSE(map.load());
  EXPECT_EQ(DataMap::LoadResult::Missing, map.getLoadResult());
}

TEST_F(DataMapFiles, LoadingMissingOrEmptyFiles) {
  DataMap map(path("missing.dat"));
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(DataMap::LoadResult::Missing, map.getLoadResult());
  map.set("kept", 1.0);
  EXPECT_FALSE(map.load());
  EXPECT_TRUE(map.contains("kept")) << "a failed open leaves the entries";

  // A file of no bytes is a valid image of an empty map, so it counts as Loaded, not as Missing or
  // Damaged.
  writeFile(path("empty.dat"), "");
  DataMap empty(path("empty.dat"));
  EXPECT_EQ(DataMap::LoadResult::Loaded, empty.getLoadResult());
  EXPECT_TRUE(empty.empty());
}

TEST_F(DataMapFiles, SavingAnEmptyMapLeavesTheOldFile) {
  const std::string old = record("a", 1, raw(std::int32_t{7}));
  writeFile(path("settings.cfg"), old);
  DataMap bound(path("settings.cfg"));
  ASSERT_EQ(1u, bound.size());
  // Saving after this succeeds without writing, so a cleared map cannot be used to empty its file:
  // the old record is still there. For the same reason never.cfg is not created.
  bound.clear();
  EXPECT_TRUE(bound.save());
  EXPECT_EQ(old, readFile(path("settings.cfg")));
  EXPECT_TRUE(DataMap(path("never.cfg")).save());
  EXPECT_TRUE(datatest::folderListing(folder()) == std::vector<std::string>{"settings.cfg"});
}

TEST_F(DataMapFiles, FailedSavesReportAndKeepTheOldFile) {
  writeFile(path("player.dat"), "old");
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {{"no file bound", ""}, {"missing folder", path("gone/player.dat")}};
  for (const Case& c : cases) {
    DataMap map(c.file);
    map.set("k", std::int32_t{1});
    LogCatcher log;
    EXPECT_FALSE(map.save()) << c.what;
    EXPECT_TRUE(log.contains("[error] ")) << c.what;
  }
  DataMap full(path("player.dat"));
  // "old" is no valid record, but the load does not matter here. Clearing makes sure that the map
  // holds just the big value.
  full.clear();
  full.set("big", std::string(100000, 'x'));
  // Created after the constructor, so an error logged while loading cannot pass for the one
  // expected from the save.
  LogCatcher log;
  bool saved = true;
  {
    // The value alone is 100 times the limit, so the write has to fail. The limit ends with the
    // block, before the old contents and the folder are checked; the listing shows that no partial
    // file stays behind.
    FileSizeLimit limit(1000);
    saved = full.save();
  }
  EXPECT_FALSE(saved);
  EXPECT_TRUE(log.contains("[error] "));
  EXPECT_EQ("old", readFile(path("player.dat")));
  EXPECT_TRUE(datatest::folderListing(folder()) == std::vector<std::string>{"player.dat"});
}

TEST_F(DataMapFiles, LargeValuesAndMapsAreNeverCut) {
  // Beyond the 256-byte entry and 512 KiB file sizes the format was first
  // written with: the writer grows rather than cutting or overrunning.
  DataMap map(path("big.dat"));
  map.set("long text", std::string(300000, 'q'));
  // The record for Island_1/Comp_19999 takes 8 + 4 + 19 + 4 + 8 = 43 bytes. All 20000 need about
  // 849 KB, on top of 300 KB for the text.
  for (int i = 0; i < 20000; ++i) map.setIndexedKey("Island_1", "Comp", i, static_cast<double>(i));
  ASSERT_TRUE(map.save());
  DataMap back(path("big.dat"));
  EXPECT_EQ(map.size(), back.size());
  EXPECT_EQ(std::string(300000, 'q'), back.get<std::string>("long text"));
  EXPECT_EQ(19999.0, back.get<double>("Island_1/Comp_19999"));
}

TEST(DataMapKeys, PrefixesAndIndices) {
  using framework::data::makeIndexedKey;
  using framework::data::makeKey;
  // An empty prefix adds no slash. The percent sign below must come through unchanged, as it would
  // not if a prefix were used as a printf format.
  EXPECT_EQ("Entity_3", makeIndexedKey("", "Entity", 3));
  EXPECT_EQ("Island_2/Comp_0", makeIndexedKey("Island_2", "Comp", 0));
  EXPECT_EQ("P/K_-12", makeIndexedKey("P", "K", -12));
  EXPECT_EQ("Gametime", makeKey("", "Gametime"));
  EXPECT_EQ("Player/Health", makeKey("Player", "Health"));
  EXPECT_EQ("100%/s", makeKey("100%", "s"));

  DataMap map;
  map.setKey("Player", "Fuel", 2.5);
  map.setIndexedKey("", "Entity", 3, std::int32_t{1});
  EXPECT_TRUE(map.containsKey("Player", "Fuel"));
  EXPECT_TRUE(map.contains("Entity_3"));
  // The prefix is part of the stored key: this looks for "Fuel", while the entry is "Player/Fuel".
  EXPECT_FALSE(map.containsKey("", "Fuel"));
}

TEST(DataMap, ReadsOfMissingAndMistypedKeys) {
  DataMap map;
  map.set("Player/Fuel", 2.5);

  double fuel = 0;
  map.getOrDefault("Player", "Fuel", fuel, 9.0);
  EXPECT_EQ(2.5, fuel);
  bool flag = true;
  map.getOrDefault("Player", "Missing", flag, false);
  EXPECT_FALSE(flag);
  EXPECT_FALSE(map.contains("Player/Missing")) << "getOrDefault inserts nothing";
  std::int32_t wrong = 0;
  // The default stands in for a missing key only. A key that holds another type throws, so callers
  // must ask for the type that was stored.
  EXPECT_THROW(map.getOrDefault("Player", "Fuel", wrong, 1), boost::bad_get);

  // get on a missing key inserts the int32 0, as a map subscript would.
  EXPECT_EQ(0, map.get<std::int32_t>("NumEntities"));
  EXPECT_TRUE(map.contains("NumEntities"));
  // The insertion comes before the type check: the new entry is an int32, so asking for a string
  // throws and still leaves "Name" in the map. Test with contains first where the map must not
  // grow.
  EXPECT_THROW(map.get<std::string>("Name"), boost::bad_get);
  EXPECT_TRUE(map.contains("Name"));
  EXPECT_THROW(map.get<std::int32_t>("Player/Fuel"), boost::bad_get);
}

TEST(DataMap, SafeReadsTreatAMistypedKeyAsMissingWithAWarning) {
  DataMap map;
  map.set("Player/Fuel", 2.5);
  map.set("Count", std::uint32_t{4});
  {
    LogCatcher log;
    // No conversion is tried, although 4 would fit an int32: the types differ, so the fallback 7
    // is returned and the warning names both types.
    EXPECT_EQ(7, map.getOr<std::int32_t>("Count", 7));
    EXPECT_TRUE(log.contains("[warn ] DataMap : key Count holds a uint32, not a int32"));
  }
  {
    LogCatcher log;
    EXPECT_EQ(3.0, map.getOr<double>("Nothing", 3));
    EXPECT_FALSE(map.contains("Nothing"));
    EXPECT_TRUE(log.lines().empty()) << "a missing key is no warning";
  }
  EXPECT_EQ(4u, map.getOr<std::uint32_t>("Count", 0));
  double fuel = 0;
  EXPECT_TRUE(map.readOrDefault("Player", "Fuel", fuel, 1.0));
  EXPECT_EQ(2.5, fuel);
  // Starts away from zero, so the check below shows that the default was really assigned. The
  // result is false both times the default is used, and true only for a stored value of the right
  // type.
  Vector3d where(1, 1, 1);
  LogCatcher log;
  EXPECT_FALSE(map.readOrDefault("Player", "Fuel", where, Vector3d()));
  EXPECT_EQ(Vector3d(), where);
  EXPECT_TRUE(log.contains("[warn ] "));
}

TEST(DataMap, CopiesShareTheirEntries) {
  DataMap first;
  DataMap second = first;
  // Reading the literal back as a string also shows that it was not stored as a bool, to which C++
  // would convert a pointer sooner than to std::string.
  second.set("k", "text");
  EXPECT_EQ("text", first.get<std::string>("k"));
  // Clearing through one copy empties the other as well, so a copy is no backup of the entries.
  first.clear();
  EXPECT_TRUE(second.empty());
}

}  // namespace
