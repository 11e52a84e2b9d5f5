// Growing into view: the scale rises linearly with the whole milliseconds
// since the start and the component goes on the first frame after the
// duration; a duration with nothing to grow over sets the target at once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/GrowComponent.h"
#include "framework/messages/catalogue/GraphicsMessages.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using components_test::expectVector;
using framework::Vector4d;
using framework::component::GrowComponent;

// These tests drive a GrowComponent only by moving the clock and judge it by the ScaleMessages its
// owner receives. The make helper builds owner and component, starts the log watch and only then
// adds the entity, so the scale sent by the very first frame is recorded too. Later frameAt calls
// set the time since that start, and scales returns the whole history in order of sending. The
// parameterised suites reuse this fixture, one for fractions of a two second growth and one for
// durations that leave nothing to grow over.
class GrowTest : public ComponentFixture {
 protected:
  void make(const Vector4d& target, double duration) {
    owner = makeEntity();
    component = std::make_shared<GrowComponent>(owner, target, duration);
    owner->addComponent(component);
    log.watch<ScaleMessage>(owner, "owner");
    addEntity(owner);
  }
  // The test's own shared pointers are given up in this hook, so they do not keep the owner or the
  // component alive beyond it.
  void dropHandles() override {
    component.reset();
    owner.reset();
  }
  std::vector<ScaleMessage> scales() const { return log.of<ScaleMessage>("owner"); }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<GrowComponent> component;
};

struct GrowStep {
  double seconds;  // after the start
  double fraction;
  bool stays;
};

class GrowOverTwoSeconds : public GrowTest, public ::testing::WithParamInterface<GrowStep> {};

TEST_P(GrowOverTwoSeconds, ScalesByTheWholeMillisecondsSinceTheStart) {
  const Vector4d target(0.2, 0.2, 0.2, 0);
  make(target, 2.0);
  // Start has already sent a scale. Clearing it leaves the frame at the tested time as the sole
  // source of the one message expected, even in the case at 0.0 seconds.
  log.clear();
  frameAt(GetParam().seconds);
  const auto sent = scales();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].getFactor(), 1.0);
  expectVector(target * GetParam().fraction, sent[0].getVector(), 1e-12);
  EXPECT_EQ(hasComponent(owner, component), GetParam().stays) << GetParam().seconds;
}

// Time is cut to whole milliseconds: 0.0016 s counts as 1 ms and gives 1/2000 = 0.0005, while
// 0.0009 s counts as 0. At 2.0009 s the age is 2000 ms, not yet past the duration, so the
// component stays. At 2.016 s the fraction is 2016/2000 = 1.008: the last frame may overshoot the
// target, and the component goes.
INSTANTIATE_TEST_SUITE_P(Frames, GrowOverTwoSeconds,
                         ::testing::Values(GrowStep{0.0, 0.0, true}, GrowStep{0.0009, 0.0, true},
                                           GrowStep{0.0016, 0.0005, true}, GrowStep{1.0, 0.5, true},
                                           GrowStep{2.0, 1.0, true}, GrowStep{2.0009, 1.0, true},
                                           GrowStep{2.016, 1.008, false}));

TEST_F(GrowTest, TheFirstFrameIsTheStartAndAfterTheEndNothingMoreIsSent) {
  make(Vector4d(1, 2, 3, 4), 0.5);
  // The frame that brought the entity up started the growth and ran it once.
  ASSERT_EQ(scales().size(), 1u);
  expectVector(Vector4d(), scales()[0].getVector());
  frameAt(0.25);
  frameAt(0.6);
  frameAt(0.7);
  const auto sent = scales();
  // Three scales come from four frames: 0.25/0.5 gives half the target, 0.6/0.5 gives 1.2 times
  // it, and the frame at 0.7 adds none.
  ASSERT_EQ(sent.size(), 3u);
  expectVector(Vector4d(0.5, 1, 1.5, 2), sent[1].getVector());
  expectVector(Vector4d(1.2, 2.4, 3.6, 4.8), sent[2].getVector());
  EXPECT_TRUE(component->isDone());
}

class GrowWithoutDuration : public GrowTest, public ::testing::WithParamInterface<double> {};

TEST_P(GrowWithoutDuration, SetsTheTargetScaleAtOnceAndGoes) {
  make(Vector4d(0.2, 0.2, 0.2, 0), GetParam());
  const auto sent = scales();
  ASSERT_EQ(sent.size(), 1u);
  expectVector(Vector4d(0.2, 0.2, 0.2, 0), sent[0].getScaledVector());
  EXPECT_FALSE(hasComponent(owner, component));
  frameAt(1.0);
  EXPECT_EQ(scales().size(), 1u);
}

// NaN needs its own case because it compares false with every number, so a plain test for zero or
// less would not catch it.
INSTANTIATE_TEST_SUITE_P(Durations, GrowWithoutDuration, ::testing::Values(0.0, -1.0, std::nan("")));

}  // namespace
