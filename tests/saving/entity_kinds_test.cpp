// The registry of entity kinds: one entry per scene type put together from
// the parts modules register, each part from one place; an item record made
// by the kind that owns its item type; and installed registries that put
// back the one before them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/data/DataMap.h"
#include "game/saving/EntityKinds.h"
#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordKeys.h"
#include "game/saving/StandardKinds.h"
#include "tests/support/LogCapture.h"
#include "tests/world/RecordTestSupport.h"

namespace {

using framework::Vector4d;
using grelk::EntityKindEntry;
using grelk::EntityKinds;
using recordtest::SavedEntity;
using EntityPtr = std::shared_ptr<framework::Entity>;

constexpr std::uint32_t kPlain = grelk::PLAIN_ITEM;
constexpr std::uint32_t kDropped = grelk::DIRT_BOMB_TOOL;
constexpr std::uint32_t kBomb = 4;
constexpr std::uint32_t kStick = 9;

// A maker and an item maker that say who made the entity.
grelk::EntityCreator madeBy(const std::string& who, std::uint32_t sceneType) {
  return [who, sceneType](const Vector4d& at) -> EntityPtr {
    auto entity = std::make_shared<SavedEntity>(sceneType, at);
    entity->madeBy = who;
    return entity;
  };
}

grelk::ItemCreator itemBy(const std::string& who, std::uint32_t sceneType) {
  return [who, sceneType](std::uint32_t itemType, double, const Vector4d& at) -> EntityPtr {
    auto entity = std::make_shared<SavedEntity>(sceneType, at);
    entity->madeBy = who;
    entity->itemType = itemType;
    return entity;
  };
}

std::string whoMade(const EntityPtr& entity) {
  const auto saved = std::dynamic_pointer_cast<SavedEntity>(entity);
  return saved ? saved->madeBy : "nothing";
}

// A record rule that makes its entity with the rule's own name.
class NamedRule : public grelk::EntityKind {
 public:
  NamedRule(std::string name, bool byItemType) : m_Name(std::move(name)), m_ByItemType(byItemType) {}
  bool describe(const framework::Entity&, const std::string&, grelk::EntityRecordKeys&) const override { return false; }
  EntityPtr make(const grelk::EntityRecordToLoad& record) const override {
    auto entity = std::make_shared<SavedEntity>(record.keys.type.value_or(0), record.position);
    entity->madeBy = m_Name;
    entity->itemType = record.keys.inventoryType;
    return entity;
  }
  bool makesByItemType() const override { return m_ByItemType; }

 private:
  std::string m_Name;
  bool m_ByItemType;
};

TEST(EntityKindRegistry, PartsFromSeveralModulesMakeOneEntryAndEachPartComesFromOnePlace) {
  EntityKinds kinds;
  // The tools give scene type 105 its maker, the bombs its record rule and
  // the dirt bomb's item type; the plain items' kind takes items from two.
  EXPECT_TRUE(kinds.add(EntityKindEntry(kDropped).madeBy(madeBy("tool", kDropped))));
  EXPECT_TRUE(kinds.add(EntityKindEntry(kDropped)
                            .savedAs(std::make_shared<NamedRule>("dropped", false))
                            .withItem(kBomb, itemBy("bomb", kDropped))));
  EXPECT_TRUE(kinds.add(EntityKindEntry(kPlain).withItem(kStick, itemBy("stick", kPlain))));
  EXPECT_TRUE(kinds.add(kPlain, std::make_shared<NamedRule>("plain", true)));

  const EntityKindEntry* dropped = kinds.entry(kDropped);
  ASSERT_NE(nullptr, dropped);
  EXPECT_EQ("tool", whoMade(kinds.make(kDropped, Vector4d())));
  EXPECT_NE(nullptr, kinds.find(kDropped));
  EXPECT_EQ("bomb", whoMade(kinds.itemCreator(kBomb)(kBomb, 0.0, Vector4d())));
  EXPECT_EQ(kDropped, kinds.kindOfItem(kBomb).value_or(0));
  EXPECT_EQ(kPlain, kinds.kindOfItem(kStick).value_or(0));
  EXPECT_EQ((std::vector<std::uint32_t>{kPlain, kDropped}), kinds.sceneTypes());

  // A second maker, rule or owner of a part is refused and said; the first
  // stays.
  struct Case {
    const char* what;
    EntityKindEntry entry;
    const char* line;
  };
  const Case cases[] = {
      {"maker", EntityKindEntry(kDropped).madeBy(madeBy("second tool", kDropped)), "its maker is registered twice"},
      {"rule", EntityKindEntry(kDropped).savedAs(std::make_shared<NamedRule>("second", false)),
       "its record rule is registered twice"},
      {"item of another kind", EntityKindEntry(kPlain).withItem(kBomb, itemBy("plain bomb", kPlain)),
       "already belongs to scene type 105"},
      {"item twice", EntityKindEntry(kPlain).withItem(kStick, itemBy("second stick", kPlain)),
       "already belongs to scene type 4"},
      {"empty item maker", EntityKindEntry(kPlain).withItem(5, nullptr), "no maker given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LogCapture log;
    EXPECT_FALSE(kinds.add(c.entry));
    EXPECT_EQ(1u, log.count({"[error] ", c.line}));
  }
  EXPECT_EQ("tool", whoMade(kinds.make(kDropped, Vector4d())));
  EXPECT_EQ("bomb", whoMade(kinds.itemCreator(kBomb)(kBomb, 0.0, Vector4d())));
  EXPECT_EQ("stick", whoMade(kinds.itemCreator(kStick)(kStick, 0.0, Vector4d())));
  EXPECT_FALSE(kinds.itemCreator(5)) << "a refused item type has no maker";
  EXPECT_EQ(nullptr, kinds.make(grelk::FENCE, Vector4d())) << "no entry, nothing made";
}

// An item record is made by the rule of the kind that owns its item type,
// whatever scene type it names: a plain item record of a dirt bomb is the
// dropped bomb's to make, never a bare item.
class RecordsByItemType : public ::testing::Test {
 protected:
  void SetUp() override {
    kinds->add(EntityKindEntry(kPlain)
                   .savedAs(std::make_shared<NamedRule>("plain", true))
                   .withItem(kStick, itemBy("stick", kPlain)));
    kinds->add(EntityKindEntry(kDropped)
                   .savedAs(std::make_shared<NamedRule>("dropped", false))
                   .withItem(kBomb, itemBy("bomb", kDropped)));
    // A kind that owns an item type but makes nothing from records.
    kinds->add(EntityKindEntry(grelk::BOMB_BROWN).withItem(30, itemBy("unsaved", grelk::BOMB_BROWN)));
    // A kind that ignores the item type of its records.
    kinds->add(grelk::PORTAL, std::make_shared<NamedRule>("portal", false));
  }

  EntityPtr load(std::uint32_t sceneType, std::optional<std::uint32_t> itemType) {
    grelk::EntityRecordKeys keys;
    keys.type = sceneType;
    keys.inventoryType = itemType;
    map->clear();
    grelk::writeEntityRecordKeys(*map, "Entity_0", keys);
    return saver.loadEntity("Entity_0", map, processing);
  }

  std::shared_ptr<EntityKinds> kinds = std::make_shared<EntityKinds>();
  grelk::WorldSave saver{false, kinds};
  std::shared_ptr<framework::data::DataMap> map = std::make_shared<framework::data::DataMap>();
  std::shared_ptr<framework::Processing> processing;
};

TEST_F(RecordsByItemType, AnItemRecordIsMadeByTheKindThatOwnsItsItemType) {
  struct Case {
    std::uint32_t sceneType;
    std::optional<std::uint32_t> itemType;
    const char* madeBy;
  };
  const Case cases[] = {
      {kPlain, kStick, "plain"},        // its own item
      {kPlain, kBomb, "dropped"},       // another kind's item: that kind's rule
      {kPlain, 77u, "plain"},           // an item no kind owns (a stand-in): the record's kind
      {kPlain, std::nullopt, "plain"},  // no item type at all
      {kDropped, kStick, "dropped"},    // a rule that does not go by item type keeps the record
      {grelk::PORTAL, kBomb, "portal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sceneType) + " / " + std::to_string(c.itemType.value_or(0)));
    const EntityPtr made = load(c.sceneType, c.itemType);
    EXPECT_EQ(c.madeBy, whoMade(made));
  }
}

TEST_F(RecordsByItemType, AnItemWhoseKindMakesNothingFromRecordsIsKeptNotMadeBare) {
  testsupport::LogCapture log;
  EXPECT_EQ(nullptr, load(kPlain, 30u));
  EXPECT_EQ(1u, log.count({"[warn ] ", "names item type 30", "scene type 23", "not made from records"}));
  EXPECT_EQ(1u, log.count({"[warn ] ", "Skipping entity Entity_0: no entity made of scene type 4"}));
}

TEST(InstalledEntityKinds, EachPutsBackTheRegistryThatWasThereBefore) {
  const auto outer = std::make_shared<EntityKinds>();
  outer->add(EntityKindEntry(grelk::FENCE).madeBy(madeBy("outer", grelk::FENCE)));
  const auto inner = std::make_shared<EntityKinds>();
  inner->add(EntityKindEntry(grelk::FENCE).madeBy(madeBy("inner", grelk::FENCE)));

  const std::shared_ptr<const EntityKinds> before = grelk::getEntityKinds();
  {
    const grelk::InstalledEntityKinds first(outer);
    EXPECT_EQ("outer", whoMade(grelk::getEntityKinds()->make(grelk::FENCE, Vector4d())));
    {
      const grelk::InstalledEntityKinds second(inner);
      EXPECT_EQ("inner", whoMade(grelk::getEntityKinds()->make(grelk::FENCE, Vector4d())));
    }
    EXPECT_EQ("outer", whoMade(grelk::getEntityKinds()->make(grelk::FENCE, Vector4d())));
  }
  EXPECT_EQ(before, grelk::getEntityKinds());

  // Registrations go into a registry of their own each time: making it
  // twice gives two registries with the same parts, not a refused second
  // registration.
  testsupport::LogCapture log;
  const grelk::KindRegistration fences = [](EntityKinds& kinds) {
    kinds.add(EntityKindEntry(grelk::FENCE).madeBy(madeBy("fence", grelk::FENCE)));
  };
  const auto once = grelk::makeEntityKinds({fences});
  const auto again = grelk::makeEntityKinds({fences});
  EXPECT_EQ("fence", whoMade(once->make(grelk::FENCE, Vector4d())));
  EXPECT_EQ("fence", whoMade(again->make(grelk::FENCE, Vector4d())));
  EXPECT_EQ(0u, log.count("[error] "));
}

}  // namespace
