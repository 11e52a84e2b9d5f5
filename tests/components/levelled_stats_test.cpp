// The levelling exchange that health, strength and speed run alike: an ask
// is told the level and the whole table, a set message moves the level
// within the table and the stat with it, and the level is saved under the
// stat's own key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/Health.h"
#include "framework/components/SpeedComponent.h"
#include "framework/components/StrengthComponent.h"
#include "framework/messages/catalogue/ExperienceMessages.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using components_test::LogCapture;
using framework::component::ExperienceLevel;

// One set of tests runs over three stats, each described by a small struct of types and static
// functions. The struct names the component and its messages, builds the component, reads the
// value that follows the level, and lists the table expected from it. The LevelledStat fixture
// sends Ask and Set to the owner and records Tell messages at a separate asker entity. Expected
// results come from rows and kLevelKey, so the test bodies contain no stat's own numbers.
struct HealthStat {
  using Holder = framework::component::Health;
  using Ask = GetHealthExperienceMessage;
  using Tell = TellHealthExperienceMessage;
  using Set = SetHealthLevelMessage;
  static constexpr const char* kLevelKey = "Player/Health/CurrentXPLevel";
  static std::shared_ptr<Holder> make(const std::shared_ptr<framework::Entity>& owner) {
    return std::make_shared<Holder>(owner, false, false, 8100, 8100);
  }
  // Full health follows the level, not current health. The component starts at 8100, which counts
  // as level 1, and takes the row's 9000 once level 1 is set by message.
  static double value(const Holder& holder) { return holder.getFullHealth(); }
  static std::vector<ExperienceLevel> rows() {
    return {{1, 10, 9000}, {2, 20, 18000}, {3, 30, 36000}, {4, 40, 100000}};
  }
};

struct StrengthStat {
  using Holder = framework::component::StrengthComponent;
  using Ask = GetStrengthExperienceMessage;
  using Tell = TellStrengthExperienceMessage;
  using Set = SetStrengthLevelMessage;
  static constexpr const char* kLevelKey = "Player/StrengthXP/CurrentXPLevel";
  static std::shared_ptr<Holder> make(const std::shared_ptr<framework::Entity>& owner) {
    return std::make_shared<Holder>(owner, 1.0, 2.0);
  }
  // The maximum is what follows the level. The current strength, made as 1.0, is not compared with
  // the table.
  static double value(const Holder& holder) { return holder.getMaximum(); }
  static std::vector<ExperienceLevel> rows() { return {{1, 0, 2}, {2, 10, 5}, {3, 50, 10}, {4, 100, 20}}; }
};

// Unlike the other two, this component is made without its owner, so the factory's parameter stays
// unnamed. Its table has seven rows instead of four, which is why the tests take the top level
// from the table's size.
struct SpeedStat {
  using Holder = framework::component::SpeedComponent;
  using Ask = GetSpeedExperienceMessage;
  using Tell = TellSpeedExperienceMessage;
  using Set = SetSpeedLevelMessage;
  static constexpr const char* kLevelKey = "Player/SpeedXP/CurrentXPLevel";
  static std::shared_ptr<Holder> make(const std::shared_ptr<framework::Entity>&) { return std::make_shared<Holder>(); }
  static double value(const Holder& holder) { return holder.getMaxSpeed(); }
  static std::vector<ExperienceLevel> rows() {
    return {{1, 0, 7}, {2, 50, 10}, {3, 100, 13}, {4, 200, 16}, {5, 1000, 20}, {6, 5000, 25}, {7, 10000, 30}};
  }
};

// The base class depends on the template argument in the typed tests, so they have to reach
// inherited members through this->.
template <class Stat>
class LevelledStat : public ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    owner = makeEntity();
    // The asker is never added as the owner is. An answer has to reach it through the pointer
    // carried in the ask.
    asker = makeEntity();
    holder = Stat::make(owner);
    owner->addComponent(holder);
    log.watch<typename Stat::Tell>(asker, "asker");
    addEntity(owner);
  }
  void dropHandles() override {
    holder.reset();
    owner.reset();
    asker.reset();
  }
  void ask() { owner->sendMessage(typename Stat::Ask(asker)); }
  void set(std::int32_t level) { owner->sendMessage(typename Stat::Set(level)); }
  std::vector<typename Stat::Tell> tells() const { return log.of<typename Stat::Tell>("asker"); }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<framework::Entity> asker;
  std::shared_ptr<typename Stat::Holder> holder;
};

using Stats = ::testing::Types<HealthStat, StrengthStat, SpeedStat>;
// A further stat joins by writing its struct and adding it to the list above; the tests need no
// change.
TYPED_TEST_SUITE(LevelledStat, Stats);

TYPED_TEST(LevelledStat, AnAskIsToldTheLevelAndTheWholeTable) {
  this->ask();
  const auto told = this->tells();
  ASSERT_EQ(told.size(), 1u);
  // No set message has been sent, so this is the starting level, which the values given in each
  // make place at 1.
  EXPECT_EQ(told[0].getLevel(), 1);
  EXPECT_EQ(told[0].getLevels(), TypeParam::rows());
}

// The steps build on one another: the level is walked to the top, pushed beyond it, dropped to the
// bottom and left at 3 for the final ask.
TYPED_TEST(LevelledStat, ASetMovesTheLevelAndTheStatAlongTheTable) {
  const auto rows = TypeParam::rows();
  const std::int32_t top = static_cast<std::int32_t>(rows.size());
  for (std::int32_t level = 1; level <= top; ++level) {
    this->set(level);
    EXPECT_EQ(this->holder->getLevel(), level);
    // Levels count from 1 and rows from 0, so level 3 is compared with rows[2].
    EXPECT_EQ(TypeParam::value(*this->holder), rows[level - 1].value);
  }
  // One above the top, as a purchase at the top level asks: the top again.
  this->set(top + 1);
  EXPECT_EQ(this->holder->getLevel(), top);
  // This is the largest 32-bit signed value, where adding one before the comparison would
  // overflow.
  this->set(2147483647);
  EXPECT_EQ(this->holder->getLevel(), top);
  // No row lies below the table: the lowest level, never a value of nothing.
  this->set(-5);
  EXPECT_EQ(this->holder->getLevel(), 1);
  EXPECT_EQ(TypeParam::value(*this->holder), rows[0].value);
  this->set(3);
  this->ask();
  ASSERT_EQ(this->tells().size(), 1u);
  // The answer must give the level as it is now, not the one the component started with.
  EXPECT_EQ(this->tells()[0].getLevel(), 3);
}

// A null asker leaves nobody to answer. The ordinary ask afterwards shows that the component still
// replies and that the dropped one left no late answer behind.
TYPED_TEST(LevelledStat, AnAskWithoutAnAskerIsDropped) {
  this->owner->sendMessage(typename TypeParam::Ask(nullptr));
  EXPECT_TRUE(this->tells().empty());
  this->ask();
  EXPECT_EQ(this->tells().size(), 1u);
}

TYPED_TEST(LevelledStat, TheLevelIsSavedUnderTheStatsKeyAndLoadedBack) {
  this->set(3);
  auto map = components_test::emptyMap();
  EXPECT_TRUE(this->holder->save("Player", map));
  // The save is given just the prefix "Player", while the key read here is the full path. The
  // component itself adds the rest, and renaming that part would leave existing saves unread.
  EXPECT_EQ(map->template get<std::int32_t>(TypeParam::kLevelKey), 3);
  // Moving the level away first makes the load prove itself; otherwise the 3 could simply be left
  // over.
  this->set(1);
  EXPECT_TRUE(this->holder->load("Player", map));
  EXPECT_EQ(this->holder->getLevel(), 3);
}

TYPED_TEST(LevelledStat, ALoadedLevelOutsideTheTableIsBroughtIntoItWithAWarning) {
  const std::int32_t top = static_cast<std::int32_t>(TypeParam::rows().size());
  // For a table of four rows these are 5, 1000000, 0 and -1, which load as 4, 4, 1 and 1.
  for (const std::int32_t stored : {top + 1, 1000000, 0, -1}) {
    // A new capture for each stored value means that the count of one warning belongs to this load
    // alone.
    LogCapture capture;
    auto map = components_test::emptyMap();
    map->set(TypeParam::kLevelKey, stored);
    this->holder->load("Player", map);
    const std::int32_t expected = stored > top ? top : 1;
    EXPECT_EQ(this->holder->getLevel(), expected) << "stored " << stored;
    // The line has to name the key, so a reader of the log can tell which stored level was
    // changed.
    EXPECT_EQ(capture.count({"[warn ] ", TypeParam::kLevelKey}), 1u) << "stored " << stored;
  }
}

}  // namespace
