// The attack announcement (once, on the first detection more than a second
// after the component was made) and the attack-move approach that follows
// it every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/AttackComponent.h"
#include "framework/components/AttackMoveComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/families/EntityFamilies.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using components_test::expectVector;
using framework::Vector4d;

// Drives the two attack components on a hand-set clock and checks which messages their owner
// receives. The fixture places an owner and a target ten units apart at kStart; a test builds its
// component from them and hands it to bringUp before it sends any detection. From there detectAt
// moves the clock and sends a detection without a frame, while frameAt runs the update, so the
// announcement and the approach can be checked apart. Results are read from the shared log under
// the label "owner".
class AttackTest : public ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    owner = makeEntity(Vector4d(0, 10, 0, 0));
    target = makeEntity(Vector4d(6, 10, 8, 0));
  }
  void dropHandles() override {
    owner.reset();
    target.reset();
  }
  // The watches are connected before the owner is added, so anything sent during bring-up is
  // logged too. The clock still stands at kStart here, so bring-up uses up none of the component's
  // first second.
  void bringUp(const std::shared_ptr<framework::component::Component>& component) {
    owner->addComponent(component);
    log.watch<AttackMessage>(owner, "owner");
    log.watch<VelocityMessage>(owner, "owner");
    log.watch<RotateToMessage>(owner, "owner");
    addEntity(owner);
    addEntity(target);
  }
  // Runs no frame: the tests read the log straight afterwards and so rely on the detection being
  // handled within the send.
  void detectAt(double seconds) {
    clock.set(kStart + seconds);
    owner->sendMessage(DetectedMessage(owner, target));
  }
  std::size_t announcements() const { return log.count<AttackMessage>("owner"); }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<framework::Entity> target;
};

struct AnnouncementCase {
  const char* what;
  std::vector<double> detections;  // seconds after construction
  // Running totals, not increments, with one entry per detection: the test indexes both vectors
  // with the same counter.
  std::vector<std::size_t> announcedAfterEach;
};

class AttackAnnouncement : public AttackTest, public ::testing::WithParamInterface<AnnouncementCase> {};

TEST_P(AttackAnnouncement, ComesOnceMoreThanASecondAfterTheLastCountedDetection) {
  const AnnouncementCase& c = GetParam();
  bringUp(std::make_shared<framework::component::AttackComponent>(owner, target));
  for (std::size_t i = 0; i < c.detections.size(); ++i) {
    detectAt(c.detections[i]);
    EXPECT_EQ(announcements(), c.announcedAfterEach[i]) << c.what << ", detection " << i;
  }
}

// In the second case, a detection at 0.9 that restarted the wait would leave 1.5 only 0.6 s later
// and still silent. In the third, 1.0009 is past a second but still 1000 whole milliseconds, so
// 1.001 is the first to count.
INSTANTIATE_TEST_SUITE_P(
    Detections, AttackAnnouncement,
    ::testing::Values(AnnouncementCase{"early, then late", {0.5, 1.2, 2.5, 4.0}, {0, 1, 1, 1}},
                      AnnouncementCase{"an early one moves no time", {0.9, 1.5}, {0, 1}},
                      AnnouncementCase{"exactly a second is too early", {1.0, 1.0009, 1.001}, {0, 0, 1}}));

TEST_F(AttackTest, TheAnnouncementNamesTheTargetWhateverTheDetectionNamed) {
  bringUp(std::make_shared<framework::component::AttackComponent>(owner, target));
  clock.set(kStart + 2);
  // The detection names the owner as the detected entity, so an announcement that copied it would
  // not carry the target given at construction.
  owner->sendMessage(DetectedMessage(owner, owner));
  const auto sent = log.of<AttackMessage>("owner");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].getFlag());
  EXPECT_EQ(sent[0].getEntity(), target);
}

TEST_F(AttackTest, AttackMoveApproachesUntilTheStopDistanceAndAlwaysTurns) {
  auto component = std::make_shared<framework::component::AttackMoveComponent>(owner, target, 3.0);
  bringUp(component);
  frameAt(0.5);
  frameAt(0.9);
  EXPECT_EQ(log.size(), 0u) << "nothing before the announcement, however close";
  detectAt(1.5);
  EXPECT_EQ(log.order(), std::vector<std::string>{"owner:22"});
  // Drops the announcement, so the next order check sees just what the frame sends: the push (93),
  // then the turn (104).
  log.clear();
  frameAt(1.6);
  EXPECT_EQ(log.order(), (std::vector<std::string>{"owner:93", "owner:104"}));
  const auto push = log.of<VelocityMessage>("owner")[0];
  EXPECT_EQ(push.getFactor(), 3.0);
  // The target is (6, 0, 8) away, which is 10 long, so the unit direction is (0.6, 0, 0.8).
  expectVector(Vector4d(0.6, 0, 0.8, 0), push.getVector());
  const auto turn = log.of<RotateToMessage>("owner")[0];
  EXPECT_TRUE(turn.getFlag());
  EXPECT_EQ(turn.getTarget(), Vector4d(6, 10, 8, 0));
  // Two units away: only turned, and not stopped either.
  target->sendMessage(PositionMessage(1.0, Vector4d(0, 12, 0, 0)));
  log.clear();
  frameAt(1.7);
  EXPECT_EQ(log.order(), std::vector<std::string>{"owner:104"});
}

// A null target does not hold back the announcement, which then carries a null entity. The
// component is still there after the frame at 0.5 and leaves in the first frame after the
// announcement, without a turn.
TEST_F(AttackTest, AttackMoveWithoutATargetRemovesItselfAfterItsAnnouncement) {
  auto component = std::make_shared<framework::component::AttackMoveComponent>(owner, nullptr, 3.0);
  bringUp(component);
  frameAt(0.5);
  EXPECT_TRUE(hasComponent(owner, component));
  detectAt(1.5);
  const auto sent = log.of<AttackMessage>("owner");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].getEntity(), nullptr);
  frameAt(1.6);
  EXPECT_FALSE(hasComponent(owner, component));
  EXPECT_EQ(log.count<RotateToMessage>("owner"), 0u);
}

}  // namespace
