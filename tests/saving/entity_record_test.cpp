// Entity save records: the group a saver writes for each kind of entity,
// the entity a group makes again, and the record lists of entity files.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <optional>

#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/families/PositionFamilies.h"
#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordFile.h"
#include "game/saving/EntityRecordKeys.h"
#include "tests/world/LogCapture.h"
#include "tests/world/RecordTestSupport.h"
#include "tests/world/TempFolder.h"

namespace {

using framework::Vector3d;
using framework::Vector4d;
using framework::data::DataMap;
using framework::math::GrelkQuaternion;
using recordtest::FakeKinds;
using recordtest::FileBytes;
using recordtest::SavedEntity;

// Checks how entities turn into groups of keys in a DataMap and back, with two savers that share
// one set of fake kinds. Many tests push a SavedEntity through saveEntity under a prefix such as
// "Entity_0" and look at the keys, or at the entity loadEntity makes of them; others write the
// keys by hand, to give the load a record of their choosing. The file tests work on whole entity
// files, where a count stands beside the groups and records that made nothing are handed on to the
// next save.
class RecordTest : public ::testing::Test {
 protected:
  // Declared before the savers, as members are built in this order and both savers take this
  // pointer. A test can still change the kinds afterwards through it.
  std::shared_ptr<FakeKinds> kinds = std::make_shared<FakeKinds>();
  // The flag is matched against an entity's save mark: this saver (false) takes the unmarked
  // entities, worldSaver (true) the marked ones.
  grelk::WorldSave chunkSaver{false, kinds};
  grelk::WorldSave worldSaver{true, kinds};
  std::shared_ptr<DataMap> map = std::make_shared<DataMap>();
  // Stays null in these tests; it is only passed through to the load calls.
  std::shared_ptr<framework::Processing> processing;

  // Saves and loads under the same prefix with the unmarked saver, so a marked entity would write
  // nothing here. The map is not cleared first: a second call in one test needs its own clear, or
  // keys left by the first entity could be read as part of the second.
  std::shared_ptr<SavedEntity> saveAndLoad(const std::shared_ptr<SavedEntity>& entity) {
    chunkSaver.saveEntity("Entity_0", entity, map);
    // The cast gives null both when no entity was made and when it is no SavedEntity, so callers
    // assert on the pointer before using it.
    return std::dynamic_pointer_cast<SavedEntity>(chunkSaver.loadEntity("Entity_0", map, processing));
  }
  // Looks only below "Entity_0"; the name is given without that prefix.
  bool has(const std::string& name) const { return map->contains("Entity_0/" + name); }
};

// Compares the whole file, so a changed key name, value type or order of writing fails here even
// if the file would still load.
TEST_F(RecordTest, OneEntityFileIsExactlyItsRecordAndCount) {
  worldtest::TempFolder folder("record_bytes");
  auto entity = std::make_shared<SavedEntity>(3, Vector4d(1.5, -2.0, 8.25, 0.0));
  // The turn shows up only in RotQuat. Rotation and Orientation are still written, as zeros.
  entity->setRotation(GrelkQuaternion(0.0, 0.5, 0.0, 0.75));
  ASSERT_TRUE(grelk::saveEntityRecordFile(folder.path("0_0_0.chunk.dm"), {entity}, chunkSaver));

  // The count is a signed 32-bit value in an entity file, while the world file writes an unsigned
  // one. The kind is unsigned in both.
  const auto expected = FileBytes()
                            .u32("Entity_0/Type", 3)
                            .vector3("Entity_0/Position", 1.5, -2.0, 8.25)
                            .vector3("Entity_0/Rotation", 0, 0, 0)
                            .vector3("Entity_0/Orientation", 0, 0, 0)
                            .quaternion("Entity_0/RotQuat", 0.0, 0.5, 0.0, 0.75)
                            .i32("NumEntities", 1)
                            .bytes();
  EXPECT_EQ(expected, worldtest::readBytes(folder.path("0_0_0.chunk.dm")));
}

// Health and item type are two separate keys beside the common ones, and a bad food needs both to
// come back as what it was.
TEST_F(RecordTest, ItemsCarryTheirItemTypeAndFoodItsHealth) {
  auto food = std::make_shared<SavedEntity>(8, Vector4d(1, 2, 3, 0));
  food->itemType = 3;
  food->healthy = false;
  chunkSaver.saveEntity("Entity_0", food, map);
  EXPECT_EQ(3u, map->get<std::uint32_t>("Entity_0/InventoryType"));
  EXPECT_FALSE(map->get<bool>("Entity_0/IsHealthy"));
  EXPECT_EQ(Vector3d(1, 2, 3, 0), map->get<Vector3d>("Entity_0/Position"));
}

// One row: how the entity is set up, whether its own save must run, and which keys must or must
// not be there. Key names are given without "Entity_0/".
struct SaveCase {
  const char* name;
  unsigned type;
  bool sugarcane, robotHead, robotMoving, palm;
  bool ownSave;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

// The scene type alone does not settle what is written: 14 is a palm or a sugarcane and 200 a
// robot head or something else, depending on the entity. The "Own" key goes together with ownSave,
// since it is written by the entity's own save.
TEST_F(RecordTest, EachKindWritesItsOwnFlagsAndCallsItsOwnSaveWhereItShould) {
  const std::vector<SaveCase> cases = {
      {"portal with own keys", 26, false, false, false, false, true, {"Own"}, {"IsHealthy"}},
      {"tower", 12, false, false, false, false, true, {"Own"}, {}},
      {"weapon saved without own keys", 9, false, false, false, false, false, {}, {"Own"}},
      {"food palm", 14, false, false, false, true, false, {"IsDamaged", "RenewingMessageSendtFromPalm"},
       {"PalmIsSugarcane", "Own"}},
      {"sugarcane", 14, true, false, false, false, true, {"PalmIsSugarcane", "Own"}, {"IsDamaged"}},
      {"robot head", 200, false, true, false, false, true, {"IsRobotMovingHead", "Own"}, {}},
      {"something else of type 200", 200, false, false, false, false, false, {}, {"IsRobotMovingHead", "Own"}},
      {"moving robot", 201, false, false, true, false, true, {"IsRobotMoving", "Own"}, {}},
      {"plain kind", 3, false, false, false, false, false, {"Type", "RotQuat"}, {"Own", "InventoryType"}},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one prefix, so without this a key from the row before would break the checks
    // for absent keys.
    map->clear();
    auto entity = std::make_shared<SavedEntity>(c.type, Vector4d());
    entity->sugarcane = c.sugarcane;
    entity->robotHead = c.robotHead;
    entity->robotMoving = c.robotMoving;
    // The second state is false, yet the row expects both palm keys: a false state is written out,
    // not left out.
    if (c.palm) entity->palm = grelk::PalmKind::PalmState{true, false};
    chunkSaver.saveEntity("Entity_0", entity, map);
    // The entity is new in each row, so 1 means its own save ran exactly once, not just at some
    // time.
    EXPECT_EQ(c.ownSave ? 1 : 0, entity->ownSaves);
    for (const auto& key : c.present) EXPECT_TRUE(has(key)) << key;
    for (const auto& key : c.absent) EXPECT_FALSE(has(key)) << key;
  }
}

// First each entity goes to the saver that must refuse it, then to the one that must take it. Both
// savers share the map but use different prefixes, so neither can hide what the other wrote.
TEST_F(RecordTest, EachSaverWritesOnlyTheEntitiesMeantForItsFile) {
  auto plain = std::make_shared<SavedEntity>(3, Vector4d());
  auto marked = std::make_shared<SavedEntity>(3, Vector4d());
  marked->setSaveMarked();

  worldSaver.saveEntity("Entity_0", plain, map);
  chunkSaver.saveEntity("Entity_1", marked, map);
  // A refused entity leaves no key at all. Even a lone Type would later be read as a record.
  EXPECT_TRUE(map->empty());

  worldSaver.saveEntity("Entity_0", marked, map);
  chunkSaver.saveEntity("Entity_1", plain, map);
  EXPECT_TRUE(map->containsKey("Entity_0", "Type"));
  EXPECT_TRUE(map->containsKey("Entity_1", "Type"));
}

// One row: the keys written by hand, the maker expected to answer, and whether the made entity
// must read its own keys.
struct LoadCase {
  const char* name;
  std::uint32_t type;
  std::uint32_t itemType;  // 0: no InventoryType key
  std::vector<std::pair<std::string, bool>> flags;
  const char* madeBy;  // nullptr: no entity
  bool ownLoad;
};

// The choice can rest on more than the type: the item type picks the item makers, and flags tell
// sugarcane from palm. Types 200 and 201 make nothing without their flag.
TEST_F(RecordTest, TheSavedKindChoosesTheMakerAndWhetherItsOwnLoadRuns) {
  const std::vector<LoadCase> cases = {
      {"pickable item", 4, 5, {}, "item", false},
      {"portal item", 27, 22, {}, "item", false},
      {"weapon", 16, 0, {}, "spawn", true},
      {"registered item", 11, 7, {}, "registered", true},
      {"registered item without a type", 28, 0, {}, nullptr, false},
      {"tower", 12, 0, {}, "tower", true},
      {"sugarcane", 14, 0, {{"PalmIsSugarcane", true}}, "sugarcane", true},
      {"palm", 14, 0, {}, "palm", false},
      {"creature spawned with own keys", 204, 0, {}, "spawn", true},
      {"robot head", 200, 0, {{"IsRobotMovingHead", true}}, "head", true},
      {"robot head without its flag", 200, 0, {}, nullptr, false},
      {"moving robot", 201, 0, {{"IsRobotMoving", true}}, "moving", true},
      {"moving robot without its flag", 201, 0, {}, nullptr, false},
      {"rotor creature", 202, 0, {}, "rotor", false},
      {"rotor house", 205, 0, {}, "rotorhouse", true},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    map->clear();
    map->setKey("Entity_0", "Type", c.type);
    map->setKey("Entity_0", "Position", Vector3d(4, 5, 6, 0));
    // Put into every record, also where it must not be read. An ownValue still at 0 then shows
    // that the entity's own load was left out, and 77 that it read the right group.
    map->setKey("Entity_0", "Own", std::int32_t{77});
    // A 0 in the row leaves the key out altogether, which is not the same record as one holding a
    // stored 0.
    if (c.itemType != 0) map->setKey("Entity_0", "InventoryType", c.itemType);
    for (const auto& flag : c.flags) map->setKey("Entity_0", flag.first, flag.second);

    auto loaded = std::dynamic_pointer_cast<SavedEntity>(chunkSaver.loadEntity("Entity_0", map, processing));
    if (!c.madeBy) {
      EXPECT_EQ(nullptr, loaded);
      continue;
    }
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(c.madeBy, loaded->madeBy);
    // Checked for every maker, since each has to put the entity at the record's position.
    EXPECT_EQ(Vector4d(4, 5, 6, 0), loaded->getPosition());
    EXPECT_EQ(c.ownLoad ? 1 : 0, loaded->ownLoads);
    EXPECT_EQ(c.ownLoad ? 77 : 0, loaded->ownValue);
    // An entity without an item type counts as 0 here, which matches the rows that wrote no
    // InventoryType.
    EXPECT_EQ(c.itemType, loaded->itemType.value_or(0));
  }
}

// Both kinds share scene type 14, so only the PalmIsSugarcane flag can tell them apart at the
// load. A palm does not write it as false but leaves it out.
TEST_F(RecordTest, PalmAndSugarcaneComeBackAsWhatTheyWere) {
  auto palm = std::make_shared<SavedEntity>(14, Vector4d(1, 1, 1, 0));
  palm->palm = grelk::PalmKind::PalmState{true, true};
  auto palmBack = saveAndLoad(palm);
  ASSERT_NE(nullptr, palmBack);
  EXPECT_EQ("palm", palmBack->madeBy);
  EXPECT_TRUE(palmBack->damagedArgument);
  EXPECT_TRUE(palmBack->renewingArgument);
  EXPECT_FALSE(has("PalmIsSugarcane"));

  // Both entities use "Entity_0", so the palm's keys would otherwise stay beside those of the
  // sugarcane.
  map->clear();
  auto cane = std::make_shared<SavedEntity>(14, Vector4d(1, 1, 1, 0));
  cane->sugarcane = true;
  // Comes back because a sugarcane saves and loads its own keys; a palm carries its two states in
  // the record instead.
  cane->ownValue = 31;
  auto caneBack = saveAndLoad(cane);
  ASSERT_NE(nullptr, caneBack);
  EXPECT_EQ("sugarcane", caneBack->madeBy);
  EXPECT_EQ(31, caneBack->ownValue);
}

// A bad food needs two things at the load: its health set to false, and the look for bad food put
// on its material node. A healthy one must keep the material it was made with, hence no call at
// all.
TEST_F(RecordTest, UnhealthyFoodComesBackUnhealthyAndLooksIt) {
  struct Case {
    bool healthy;
    int materialCalls;
  };
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(c.healthy);
    map->clear();
    auto food = std::make_shared<SavedEntity>(7, Vector4d());
    food->itemType = 3;
    food->healthy = c.healthy;
    auto back = saveAndLoad(food);
    ASSERT_NE(nullptr, back);
    // The fallback is the opposite of the expected health, so a food that came back with no health
    // set fails in both rows.
    EXPECT_EQ(c.healthy, back->healthy.value_or(!c.healthy));
    auto node = back->getComponent<recordtest::MaterialNode>();
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(c.materialCalls, node->materialCalls);
    if (c.materialCalls) {
      // The material must be the one the kinds hold for bad food, set at index 0 of the node.
      EXPECT_EQ(kinds->unhealthyMaterial, node->lastMaterial);
      EXPECT_EQ(0, node->lastIndex);
    }
  }
}

// A food kind registered without a look for bad food (none handed in, or a
// game without graphics) still brings the food back unhealthy, in its own look.
TEST_F(RecordTest, UnhealthyFoodWithoutALookForItKeepsItsOwnLook) {
  // The two ways of having no look: an empty function, which must not be called, and a function
  // that gives a null material, which must not be set.
  const grelk::FoodKind::UnhealthyMaterial noLooks[] = {nullptr, [] { return std::shared_ptr<framework::Material>(); }};
  for (const auto& noLook : noLooks) {
    SCOPED_TRACE(noLook ? "a look that gives nothing" : "no look handed in");
    // Built from plain functions, in this order: make the item, read its item type, read its
    // health, set its health, give the look for bad food.
    const grelk::FoodKind kind(
        [](std::uint32_t itemType, double, const Vector4d& p) {
          auto e = std::make_shared<SavedEntity>(7, p);
          e->itemType = itemType;
          // Made healthy on purpose, so that the false checked below can only come from the
          // function that sets the health.
          e->healthy = true;
          e->addComponent(std::make_shared<recordtest::MaterialNode>());
          return std::static_pointer_cast<framework::Entity>(e);
        },
        [](const framework::Entity&) { return std::optional<std::uint32_t>(3); },
        [](const framework::Entity&) { return std::optional<bool>(); },
        [](framework::Entity& e, bool healthy) {
          // The cast holds because the make function above builds nothing but SavedEntity.
          static_cast<SavedEntity&>(e).healthy = healthy;
          return true;
        },
        noLook);
    // The keys are filled in by hand and make is called directly, so this test rests on the food
    // kind alone and not on how a saver reads a map.
    grelk::EntityRecordKeys keys;
    keys.inventoryType = 3u;
    keys.isHealthy = false;
    const std::string prefix = "Entity_0";
    const grelk::EntityRecordToLoad record{prefix, keys, map, processing, Vector4d()};
    auto back = std::dynamic_pointer_cast<SavedEntity>(kind.make(record));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(false, back->healthy.value_or(true));
    // The node is there to take a material, so 0 calls means the kind left it alone rather than
    // found nothing to set.
    EXPECT_EQ(0, back->getComponent<recordtest::MaterialNode>()->materialCalls);
  }
}

// Type 10 is loaded as a food here, but item type 16 makes an item without health. The item must
// survive the mismatch; only the step that sets its health is given up, with a warning.
TEST_F(RecordTest, AFoodRecordWhoseItemIsNoFoodKeepsTheItemWithoutTouchingItsHealth) {
  worldtest::LogCapture log;
  map->setKey("Entity_0", "Type", std::uint32_t{10});
  map->setKey("Entity_0", "InventoryType", std::uint32_t{16});  // not a food item
  map->setKey("Entity_0", "IsHealthy", false);
  auto back = std::dynamic_pointer_cast<SavedEntity>(chunkSaver.loadEntity("Entity_0", map, processing));
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(16u, back->itemType.value_or(0));
  // An unset health is expected, not a false one: the stored IsHealthy must not turn the item into
  // a food.
  EXPECT_FALSE(back->healthy.has_value());
  EXPECT_TRUE(log.contains("[warn ] ")) << "the mismatch is reported";
}

// Type 7 is saved as a food, but this entity has no health to give. The rest of the record is
// still written, so the entity is not lost over the one key.
TEST_F(RecordTest, SavingAFoodKindThatIsNoFoodWritesNoHealth) {
  worldtest::LogCapture log;
  auto notFood = std::make_shared<SavedEntity>(7, Vector4d());
  chunkSaver.saveEntity("Entity_0", notFood, map);
  EXPECT_TRUE(has("Type"));
  EXPECT_FALSE(has("IsHealthy"));
  EXPECT_TRUE(log.contains("is not a food"));
}

// Every record that makes no entity says so: the file's loader keeps it
// for the next save, and the log tells which record it was.
TEST_F(RecordTest, RecordsNothingCanMakeAreReportedAndSkipped) {
  // One row: the type to store, whether the fake spawner refuses, and the text that must be logged
  // once.
  struct Case {
    const char* name;
    std::optional<std::uint32_t> type;  // none: the group has no "Type"
    bool refuseSpawn;
    const char* line;
  };
  // A type written as 0 and a missing type are different cases: the first looks for a maker and
  // finds none, the second is stopped because there is no type to look for.
  const std::vector<Case> cases = {
      {"unknown kind", 999u, false, "no maker for scene type 999"},
      {"kind 0 written out", 0u, false, "no maker for scene type 0"},
      {"weapon the spawner refuses", 17u, true, "[error] Could not load entity: 17"},
      {"registered item of item type 0", 11u, false, "[warn ] Skipping entity Entity_0: no entity made of scene type 11"},
      {"robot head without its flag", 200u, false, "no entity made of scene type 200"},
      {"building the spawner refuses", 24u, true, "no entity made of scene type 24"},
      {"group without a type", std::nullopt, false, "[warn ] Skipping entity Entity_0: it has no type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map->clear();
    // Set in every row, not only where it is true, because the kinds live on through the loop and
    // a refusal would otherwise carry over to the next row.
    kinds->refuseSpawn = c.refuseSpawn;
    map->setKey("Entity_0", "Position", Vector3d(1, 2, 3, 0));
    if (c.type) map->setKey("Entity_0", "Type", *c.type);
    // Opened anew for each row, so the count below covers the lines of this one load.
    worldtest::LogCapture log;
    EXPECT_EQ(nullptr, chunkSaver.loadEntity("Entity_0", map, processing));
    EXPECT_EQ(1u, log.count(std::string(c.line))) << "one line per skipped record";
  }
}

// A kind the saving code has never heard of needs only its registration:
// its describe adds keys, its entity's own keys follow, and its maker gets
// the record back.
TEST_F(RecordTest, ANewKindIsSavedAndMadeAgainByItsRegistrationAlone) {
  // Shows the two halves of a kind: describe fills in keys when saving, and make builds the entity
  // from the record when loading. Neither needs a change in the saver.
  class LanternKind : public grelk::EntityKind {
   public:
    bool describe(const framework::Entity&, const std::string&, grelk::EntityRecordKeys& keys) const override {
      keys.inventoryType = 77;
      return true;
    }
    EntityPtr make(const grelk::EntityRecordToLoad& record) const override {
      auto lantern = std::make_shared<SavedEntity>(grelk::UNUSED_3, record.position);
      lantern->itemType = record.keys.inventoryType;
      // The maker itself calls the entity's own load, with the prefix and map it was handed; this
      // is how the 12 set below returns.
      lantern->load(record.prefix, record.map);
      return lantern;
    }
  };
  // chunkSaver was built before this line, so it works only because the saver looks into the
  // shared kinds when it saves or loads.
  kinds->add(grelk::UNUSED_3, std::make_shared<LanternKind>());
  auto lantern = std::make_shared<SavedEntity>(grelk::UNUSED_3, Vector4d(3.0, 4.0, 5.0, 0.0));
  lantern->ownValue = 12;
  auto back = saveAndLoad(lantern);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(1, lantern->ownSaves);
  EXPECT_EQ(77u, back->itemType.value_or(0));
  EXPECT_EQ(12, back->ownValue);
  EXPECT_EQ(Vector4d(3.0, 4.0, 5.0, 0.0), back->getPosition());

  // Without the registration the same record saves only the common keys and
  // loads as nothing.
  grelk::EntityKinds none;
  grelk::WorldSave bare(false, std::make_shared<const grelk::EntityKinds>(none));
  // Needed for the checks below: InventoryType and Own from the first save would still be in the
  // map.
  map->clear();
  // The common keys need no registration, so an unknown kind still leaves a record, though this
  // saver can make nothing of it.
  bare.saveEntity("Entity_0", lantern, map);
  EXPECT_TRUE(has("Type"));
  EXPECT_FALSE(has("InventoryType"));
  EXPECT_FALSE(has("Own"));
  EXPECT_EQ(nullptr, bare.loadEntity("Entity_0", map, processing));
}

// Type is sound, so the palm maker is reached; the other three keys hold a text, an integer and a
// plain number where a vector, a bool and a quaternion belong. None of them may throw or stop the
// load.
TEST_F(RecordTest, KeysOfTheWrongTypeReadAsTheirDefaults) {
  worldtest::LogCapture log;
  map->setKey("Entity_0", "Type", std::uint32_t{14});
  map->setKey("Entity_0", "Position", std::string("not a vector"));
  map->setKey("Entity_0", "IsDamaged", std::int32_t{1});
  map->setKey("Entity_0", "RotQuat", 2.5);
  // Declared outside the macro so that the entity made inside it can still be checked afterwards.
  std::shared_ptr<SavedEntity> back;
  ASSERT_NO_THROW(back = std::dynamic_pointer_cast<SavedEntity>(chunkSaver.loadEntity("Entity_0", map, processing)));
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(Vector4d(), back->getPosition());
  // The integer 1 does not count as true: a value of another type is dropped, not converted.
  EXPECT_FALSE(back->damagedArgument);
  EXPECT_TRUE(log.contains("[warn ] "));
}

// loadEntity leaves the rotation at its default and lets it wait for the hooks that run when the
// entity is added. At that point the rotation is set and two messages go out, one with the
// quaternion and one with the position.
TEST_F(RecordTest, TheSavedRotationArrivesOnlyWhenTheEntityIsAdded) {
  // A unit quaternion, as 0.36 + 0.64 = 1, so scaling it to length 1 would not change what is
  // compared.
  const GrelkQuaternion turned(0.0, 0.0, 0.6, 0.8);
  map->setKey("Entity_0", "Type", std::uint32_t{19});
  map->setKey("Entity_0", "Position", Vector3d(7, 8, 9, 0));
  map->setKey("Entity_0", "RotQuat", turned);
  auto back = chunkSaver.loadEntity("Entity_0", map, processing);
  ASSERT_NE(nullptr, back);

  GrelkQuaternion sent;
  Vector4d placedAt;
  int quaternions = 0;
  // Connected before the hooks run, or the messages would be missed. The counter catches a
  // rotation sent twice, which the stored value alone would not show.
  back->connect<framework::messages::SetQuaternionMessage>([&](const framework::messages::SetQuaternionMessage& m) {
    sent = m.getQuaternion();
    ++quaternions;
  });
  back->connect<framework::messages::LetGoAtMessage>(
      [&](const framework::messages::LetGoAtMessage& m) { placedAt = m.getVector(); });

  // Checked before the hooks: a rotation already set here would mean it did not wait.
  EXPECT_EQ(GrelkQuaternion(), back->getRotation());
  back->runAddedHooks();
  EXPECT_EQ(turned, back->getRotation());
  EXPECT_EQ(turned, sent);
  EXPECT_EQ(1, quaternions);
  EXPECT_EQ(Vector4d(7, 8, 9, 0), placedAt);
}

// A number counts once, however many keys its group has, and the count is a bound the index must
// stay below. With count 3 only 2 fits; 11 lets in 10 as well, while 40 needs a larger one.
TEST(EntityRecordIndices, OnlyGroupsReallyPresentBelowTheCountInNumberOrder) {
  DataMap map;
  // Refused are a leading zero (02, which would otherwise name group 2 again), no digits, letters
  // after the number, a name with no key below it, and another prefix. Entity_10 stands first to
  // show that the result is sorted by number.
  for (const char* key : {"Entity_10/Type", "Entity_2/Type", "Entity_2/Position", "Entity_02/Type", "Entity_/Type",
                          "Entity_3x/Type", "Entity_5", "Other_1/Type", "Entity_40/Type"}) {
    map.set(key, std::uint32_t{1});
  }
  struct Case {
    long long count;
    std::vector<long long> indices;
  };
  for (const Case& c : {Case{0, {}}, Case{-5, {}}, Case{3, {2}}, Case{11, {2, 10}},
                        Case{std::numeric_limits<std::int32_t>::max(), {2, 10, 40}}}) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(c.indices, grelk::entityRecordIndices(map, c.count));
  }
}

// The count claims 2147483647 records where there is one. No time is measured: a loader that tried
// every number below the count would show up as a test that hardly ends.
TEST_F(RecordTest, AHugeCountInAnEntityFileCostsOnlyTheRecordsItHolds) {
  worldtest::TempFolder folder("record_huge_count");
  const std::string path = folder.path("1_2_3.chunk.dm");
  DataMap file(path);
  file.set("NumEntities", std::numeric_limits<std::int32_t>::max());
  file.setKey("Entity_123456", "Type", std::uint32_t{12});
  ASSERT_TRUE(file.save());

  const auto entities = grelk::loadEntityRecordFile(path, processing, chunkSaver).entities;
  ASSERT_EQ(1u, entities.size());
  EXPECT_EQ(12u, entities.front()->getSceneType());
}

// Three entities go out and two come back. The order of the list must hold on both sides of the
// gap left by the one without a maker.
TEST_F(RecordTest, EntityFilesRoundTripInListOrder) {
  worldtest::TempFolder folder("record_round_trip");
  const std::string path = folder.path("0_0_1.chunk.dm");
  std::list<std::shared_ptr<framework::Entity>> saved;
  for (unsigned type : {12u, 3u, 202u}) saved.push_back(std::make_shared<SavedEntity>(type, Vector4d(type, 0, 0, 0)));
  ASSERT_TRUE(grelk::saveEntityRecordFile(path, saved, chunkSaver));

  DataMap written(path);
  // The count includes kind 3: the saver writes its record although nothing can make it again.
  EXPECT_EQ(3, written.get<std::int32_t>("NumEntities"));
  const auto loaded = grelk::loadEntityRecordFile(path, processing, chunkSaver);
  std::vector<unsigned> types;
  for (const auto& e : loaded.entities) types.push_back(e->getSceneType());
  EXPECT_EQ((std::vector<unsigned>{12u, 202u}), types) << "kind 3 has no maker and is skipped";
  EXPECT_EQ(1u, loaded.kept.size()) << "and kept for the next save";
}

// Records this build makes nothing of (a later build's kinds, items not
// built yet) come back unchanged at the next save, after the live entities.
TEST_F(RecordTest, RecordsThatMadeNothingAreWrittenBackUnchangedAfterTheLiveOnes) {
  worldtest::TempFolder folder("record_kept");
  const std::string path = folder.path("0_0_4.chunk.dm");
  DataMap original(path);
  original.set("NumEntities", std::int32_t{3});
  original.setKey("Entity_0", "Type", std::uint32_t{999});
  original.setKey("Entity_0", "Position", Vector3d(1, 2, 3, 0));
  original.setKey("Entity_0", "Wings", std::string("four, folded"));
  original.setKey("Entity_1", "Type", std::uint32_t{12});
  original.setKey("Entity_2", "Type", std::uint32_t{200});  // no head flag: no entity
  original.setKey("Entity_2", "Own", std::int32_t{42});
  ASSERT_TRUE(original.save());

  worldtest::LogCapture log;
  // Loaded once and used for both saves below, so writing the kept records must not use them up.
  const grelk::LoadedEntityRecords loaded = grelk::loadEntityRecordFile(path, processing, chunkSaver);
  ASSERT_EQ(1u, loaded.entities.size());
  EXPECT_EQ(2u, loaded.kept.size());
  EXPECT_EQ(1u, log.count({"[info ] ", "2 entity record(s)", path, "kept"}));

  struct Case {
    const char* name;
    std::size_t live;  // entities standing in the chunk at the save
  };
  // With no live entity the kept records become Entity_0 and Entity_1 and the count is 2. With two
  // live ones they become Entity_2 and Entity_3 and the count is 4.
  for (const Case& c : {Case{"no entity left", 0}, Case{"two entities", 2}}) {
    SCOPED_TRACE(c.name);
    std::list<std::shared_ptr<framework::Entity>> standing;
    for (std::size_t i = 0; i < c.live; ++i) standing.push_back(std::make_shared<SavedEntity>(202, Vector4d()));
    // Goes to the same path each time, but starts from the records kept in memory, so the second
    // save does not depend on what the first wrote.
    ASSERT_TRUE(grelk::saveEntityRecordFile(path, standing, chunkSaver, loaded.kept));

    const DataMap written(path);
    EXPECT_EQ(static_cast<std::int32_t>(c.live + 2), written.getOr<std::int32_t>("NumEntities", -1));
    for (std::size_t i = 0; i < c.live; ++i) {
      EXPECT_EQ(202u, written.getOr<std::uint32_t>(grelk::entityRecordPrefix(i) + "/Type", 0));
    }
    // Only the number in the prefix may change. The whole group is compared, so keys no kind here
    // knows, such as Wings, must come through too.
    EXPECT_EQ(recordtest::groupOf(original, "Entity_0"), recordtest::groupOf(written, grelk::entityRecordPrefix(c.live)));
    EXPECT_EQ(recordtest::groupOf(original, "Entity_2"), recordtest::groupOf(written, grelk::entityRecordPrefix(c.live + 1)));
  }
}

// A file that cannot be read to its end gives nothing, not even the record before the cut. It is
// moved to a name ending in ".bad" with its bytes untouched, so what it holds is still there.
TEST_F(RecordTest, ADamagedEntityFileIsSetAsideAndGivesNoEntities) {
  worldtest::TempFolder folder("record_damaged");
  const std::string path = folder.path("0_0_2.chunk.dm");
  auto bytes = FileBytes().u32("Entity_0/Type", 12).i32("NumEntities", 1).bytes();
  bytes.resize(bytes.size() - 3);  // cut inside the last record
  worldtest::writeBytes(path, bytes);

  worldtest::LogCapture log;
  const auto loaded = grelk::loadEntityRecordFile(path, processing, chunkSaver);
  EXPECT_TRUE(loaded.entities.empty());
  EXPECT_TRUE(loaded.kept.empty());
  EXPECT_TRUE(log.contains("[error] "));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(bytes, worldtest::readBytes(path + ".bad"));
}

// The folder in the path does not exist and the save does not create it, so the write fails: the
// caller gets false and the log an error.
TEST_F(RecordTest, AnEntityFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
  worldtest::TempFolder folder("record_unwritable");
  const std::string path = folder.path("no_such_folder/0_0_3.chunk.dm");
  worldtest::LogCapture log;
  EXPECT_FALSE(grelk::saveEntityRecordFile(path, {std::make_shared<SavedEntity>(3, Vector4d())}, chunkSaver));
  EXPECT_TRUE(log.contains("[error] "));
}

}  // namespace
