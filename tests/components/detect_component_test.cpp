// The proximity sensor: a target strictly inside the radius (full 3-D
// distance) is reported to the owner once per period of more than 250 whole
// milliseconds; a gone target, or an owner not yet started, is not.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/DetectComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::Vector4d;
using framework::component::DetectComponent;

// Checks when a proximity sensor tells its owner about a target, using distance, elapsed program
// time and the life of both entities. Usually make brings the pair up at kStart, then frameAt
// moves the clock and runs the update that may report, and the log is counted. The last test
// instead calls init, update and start itself, to reach an owner that is set up but not started.
class DetectTest : public ComponentFixture {
 protected:
  void make(const Vector4d& targetAt, double radius) {
    owner = makeEntity(Vector4d(10, 5, -3, 0));
    target = makeEntity(targetAt);
    detector = std::make_shared<DetectComponent>(owner, target, radius);
    owner->addComponent(detector);
    // Watching before the entities are added is harmless to the counts: the clock stands at kStart
    // during bring-up, so no period has passed.
    log.watch<DetectedMessage>(owner, "owner");
    addEntity(owner);
    addEntity(target);
  }
  void dropHandles() override {
    detector.reset();
    owner.reset();
    target.reset();
  }
  std::size_t detections() const { return log.count<DetectedMessage>("owner"); }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<framework::Entity> target;
  std::shared_ptr<DetectComponent> detector;
};

struct RangeCase {
  const char* what;
  Vector4d offset;
  double radius;
  bool detected;
};

class DetectRange : public DetectTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(DetectRange, ReportsATargetStrictlyInside) {
  const RangeCase& c = GetParam();
  make(Vector4d(10, 5, -3, 0) + c.offset, c.radius);
  // 300 ms is past the 250 ms period but short of a second one, so a target in range gives exactly
  // one report.
  frameAt(0.3);
  EXPECT_EQ(detections(), c.detected ? 1u : 0u) << c.what;
  if (c.detected) {
    const auto sent = log.of<DetectedMessage>("owner");
    EXPECT_EQ(sent[0].getDetector(), owner);
    EXPECT_EQ(sent[0].getDetected(), target);
  }
}

// The offset (3, 0, 4) is exactly 5 long and so not inside. With radius 0 even a distance of 0 is
// not strictly less.
INSTANTIATE_TEST_SUITE_P(Distances, DetectRange,
                         ::testing::Values(RangeCase{"inside", Vector4d(3, 0, 0, 0), 5, true},
                                           RangeCase{"exactly at the radius", Vector4d(3, 0, 4, 0), 5, false},
                                           RangeCase{"straight above, inside", Vector4d(0, 4.9, 0, 0), 5, true},
                                           RangeCase{"straight below, outside", Vector4d(0, -5.1, 0, 0), 5, false},
                                           RangeCase{"w plays no part", Vector4d(0, 0, 0, 100), 1, true},
                                           RangeCase{"radius 0, same place", Vector4d(), 0, false},
                                           RangeCase{"outside", Vector4d(20, 0, 0, 0), 5, false}));

TEST_F(DetectTest, AStayingTargetIsReportedOnTheFirstFrameAfterEachPeriod) {
  make(Vector4d(11, 5, -3, 0), 5);
  std::vector<int> reportedAt;
  for (int ms = 16; ms <= 800; ms += 16) {
    const std::size_t before = detections();
    frameAt(ms / 1000.0);
    if (detections() > before) reportedAt.push_back(ms);
  }
  // Frames come every 16 ms: 240 is too early and 256 is the first past 250. Each report starts a
  // new period, so the next ones follow 256 ms apart, at 512 and 768.
  EXPECT_EQ(reportedAt, (std::vector<int>{256, 512, 768}));
}

TEST_F(DetectTest, ThePeriodIsMoreThan250WholeMilliseconds) {
  make(Vector4d(11, 5, -3, 0), 5);
  frameAt(0.25);
  // 250.9 ms counts as 250 whole milliseconds, which is not more than 250. Neither early frame may
  // restart the period, or the one at 251 ms would stay silent.
  frameAt(0.2509);
  EXPECT_EQ(detections(), 0u);
  frameAt(0.251);
  EXPECT_EQ(detections(), 1u);
}

TEST_F(DetectTest, AGoneTargetStopsTheReportsAndTheComponentStays) {
  make(Vector4d(11, 5, -3, 0), 5);
  frameAt(0.3);
  EXPECT_EQ(detections(), 1u);
  log.clear();  // the recorded detection holds the target
  std::weak_ptr<framework::Entity> watch = target;
  processing->removeEntity(target);
  // The fixture's own handle has to go as well, or the weak pointer could not expire after the
  // removal.
  target.reset();
  frame();
  ASSERT_TRUE(watch.expired()) << "the sensor keeps no target alive";
  // The steps are all longer than a period, so a target still in range would be reported each
  // time.
  for (double t : {0.6, 0.9, 5.0}) frameAt(t);
  EXPECT_EQ(detections(), 0u);
  EXPECT_TRUE(hasComponent(owner, detector));
}

TEST_F(DetectTest, AnOwnerThatHasNotStartedIsCheckedButNotTold) {
  auto early = makeEntity();
  auto near = makeEntity(Vector4d(1, 0, 0, 0));
  auto sensor = std::make_shared<DetectComponent>(early, near, 5);
  early->addComponent(sensor);
  log.watch<DetectedMessage>(early, "early");
  // This entity is never added to the processing, so no frame touches it and the test runs each
  // stage of its life itself, on the worker.
  onWorker([&] { early->init(); });
  clock.set(kStart + 0.3);
  onWorker([&] { sensor->update(); });
  EXPECT_EQ(log.count<DetectedMessage>("early"), 0u);
  onWorker([&] { early->start(); });
  // The unstarted check restarted the period.
  clock.set(kStart + 0.5);
  // Half a second after construction but only 200 ms after the check at 0.3, so nothing is due. At
  // 0.56 it is 260 ms, and the owner, now started, is told.
  onWorker([&] { sensor->update(); });
  EXPECT_EQ(log.count<DetectedMessage>("early"), 0u);
  clock.set(kStart + 0.56);
  onWorker([&] { sensor->update(); });
  EXPECT_EQ(log.count<DetectedMessage>("early"), 1u);
  onWorker([&] { early->shutdown(); });
}

}  // namespace
