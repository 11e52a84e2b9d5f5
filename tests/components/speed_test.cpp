// Speed: the maximum announced to the owner whenever it may change, the
// body's speed kept from the physics reports, and (current, maximum) sent
// through the Processing from the frame, once more than 100 whole
// milliseconds have passed since the last report.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/SpeedComponent.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::Vector4d;
using framework::component::SpeedComponent;
using Report = std::pair<double, double>;

// The owner's dispatcher is watched for maxima and the processing's for reports. Both watches are
// set before addEntity, because adding the entity already causes an announcement and a report that
// the first test checks. Later tests clear the log when they want to count only their own
// messages.
class SpeedTest : public ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    owner = makeEntity();
    component = std::make_shared<SpeedComponent>();
    owner->addComponent(component);
    log.watch<MaxSpeedMessage>(owner, "owner");
    log.watch<SpeedReportMessage>(processing->getDispatcher(), "bus");
    addEntity(owner);
  }
  void dropHandles() override {
    component.reset();
    owner.reset();
  }
  // Amounts in the order they arrived since the log was last cleared; repeated values are kept, so
  // an extra announcement fails a comparison.
  std::vector<double> maxima() const {
    std::vector<double> out;
    for (const auto& m : log.of<MaxSpeedMessage>("owner")) out.push_back(m.getAmount());
    return out;
  }
  std::vector<Report> reports() const {
    std::vector<Report> out;
    for (const auto& m : log.of<SpeedReportMessage>("bus")) out.emplace_back(m.getValue(), m.getMaximum());
    return out;
  }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<SpeedComponent> component;
};

// The test drives no frame itself: both messages come out of SetUp. The speed is 0 because no
// physics report has arrived yet, and 7 is the maximum of level 1.
TEST_F(SpeedTest, AFreshComponentAnnouncesSevenAndItsFirstFrameReportsAtOnce) {
  EXPECT_EQ(maxima(), std::vector<double>{7.0});
  EXPECT_EQ(reports(), (std::vector<Report>{{0, 7}}));
}

// Shares its name with a struct in the sound tests; the unnamed namespaces keep the two types
// apart.
struct ThrottleCase {
  double secondsAfterLastReport;
  bool reports;
};

class SpeedThrottle : public SpeedTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(SpeedThrottle, ReportsOnlyAfterMoreThanAHundredWholeMilliseconds) {
  // Drops the messages left from SetUp, so the size checked below counts this one frame alone.
  log.clear();
  frameAt(GetParam().secondsAfterLastReport);
  EXPECT_EQ(reports().size(), GetParam().reports ? 1u : 0u) << GetParam().secondsAfterLastReport;
}

// The gap is cut to whole milliseconds before it is compared: 0.1004 and 0.1009 both become 100,
// which is not more than 100, while 0.101 gives 101 and reports.
INSTANTIATE_TEST_SUITE_P(Gaps, SpeedThrottle,
                         ::testing::Values(ThrottleCase{0.0, false}, ThrottleCase{0.016, false},
                                           ThrottleCase{0.1, false}, ThrottleCase{0.1004, false},
                                           ThrottleCase{0.1009, false}, ThrottleCase{0.101, true},
                                           ThrottleCase{0.102, true}, ThrottleCase{5.0, true}));

// Six frames at 1/60 s make exactly 100 ms, which is not enough; the seventh makes 116. Each
// report restarts the count, so 21 frames report at 7, 14 and 21.
TEST_F(SpeedTest, ReportsAtSixtyFramesASecondComeEverySeventhFrame) {
  log.clear();
  for (int i = 1; i <= 21; ++i) frameAt(i / 60.0);
  EXPECT_EQ(reports().size(), 3u);
}

// Level 3 means a maximum of 13, and the frame at 0.2 s sends it together with the stored body
// speed as (4.2, 13). A level beyond the top is clamped, not refused: 12 becomes level 7 with its
// maximum of 30.
TEST_F(SpeedTest, ABoughtLevelAnnouncesItsMaximumAndTheReportsCarryIt) {
  log.clear();
  owner->sendMessage(SetSpeedLevelMessage(3));
  EXPECT_EQ(maxima(), std::vector<double>{13.0});
  owner->sendMessage(VelocityReportMessage(4.2, Vector4d(1, 0, 0, 0)));
  EXPECT_EQ(maxima(), std::vector<double>{13.0}) << "the body's speed announces nothing";
  frameAt(0.2);
  EXPECT_EQ(reports(), (std::vector<Report>{{4.2, 13}}));
  owner->sendMessage(SetSpeedLevelMessage(12));
  EXPECT_EQ(component->getLevel(), 7);
  EXPECT_EQ(maxima(), (std::vector<double>{13.0, 30.0}));
}

// The map size of 1 proves that the 4.2 was not saved. The level is set back to 1 before loading
// so that the 5 can only come from the map, and the log is cleared after that so that only the
// maximum announced by the load, 20, remains.
TEST_F(SpeedTest, OnlyTheLevelIsSavedAndLoadingItAnnouncesItsMaximum) {
  owner->sendMessage(SetSpeedLevelMessage(5));
  owner->sendMessage(VelocityReportMessage(4.2, Vector4d()));
  auto map = components_test::emptyMap();
  EXPECT_TRUE(component->save("Player", map));
  EXPECT_EQ(map->size(), 1u);
  EXPECT_EQ(map->get<std::int32_t>("Player/SpeedXP/CurrentXPLevel"), 5);
  owner->sendMessage(SetSpeedLevelMessage(1));
  log.clear();
  EXPECT_TRUE(component->load("Player", map));
  EXPECT_EQ(component->getLevel(), 5);
  EXPECT_EQ(maxima(), std::vector<double>{20.0});
}

// Here load runs before addEntity, the reverse of the previous test. The watch is set ahead of
// both, so neither announcement can be missed: listeners must expect a 0 before the 25 of level 6.
TEST_F(SpeedTest, ALevelLoadedBeforeInitIsAnnouncedAsZeroThenAsItsMaximum) {
  auto other = makeEntity();
  auto speed = std::make_shared<SpeedComponent>();
  other->addComponent(speed);
  log.watch<MaxSpeedMessage>(other, "other");
  auto map = components_test::emptyMap();
  map->set("P/SpeedXP/CurrentXPLevel", std::int32_t(6));
  speed->load("P", map);
  addEntity(other);
  std::vector<double> announced;
  for (const auto& m : log.of<MaxSpeedMessage>("other")) announced.push_back(m.getAmount());
  EXPECT_EQ(announced, (std::vector<double>{0.0, 25.0}));
  EXPECT_EQ(speed->getLevel(), 6);
}

}  // namespace
