// The robot head's corn thrower and the rotor grelk's bomb thrower: armed by
// the attack switch, aimed at what their owner detects, and held to whole
// seconds between throws on the program clock.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/items/plants/Corn.h"
#include "game/weapons/bombs/Bomb.h"
#include "game/weapons/throwing/SplashShot.h"
#include "game/weapons/throwing/ThrowCornComponent.h"
#include "game/weapons/throwing/ThrowFireBombsComponent.h"
#include "weapons/throwing/ThrowingTestSupport.h"

namespace creature_throwers_test {

using framework::Vector4d;
namespace m = framework::messages;

// Arms a corn or bomb thrower on one entity, sends it detections of another at chosen clock times,
// and counts throws by the sounds that reach the target. The clock moves only when a test sets it,
// so intervals can be checked to the millisecond. Each test adds its component to the thrower
// before adding the thrower to the world, while the target is in the world from the start. Sounds
// can arrive from more than one thread and are therefore kept under a lock.
class ThrowersScene : public throwing_test::ThrowingScene {
 protected:
  void SetUp() override {
    ThrowingScene::SetUp();
    thrower = makeEntity(Vector4d(0.0, 50.0, 0.0, 0.0));
    target = makeEntity(Vector4d(8.0, 50.0, 6.0, 0.0));
    addEntity(target);
    // The sounds a throw sends to its target, counted as throws.
    target->connect<m::SoundMessage>([this](const m::SoundMessage& sound) {
      std::lock_guard<std::mutex> lock(soundLock);
      sounds.push_back(sound);
    });
  }
  void dropBodyHandles() override {
    thrower.reset();
    target.reset();
    ThrowingScene::dropBodyHandles();
  }
  // Returns a copy made under the lock, so callers can count or read it while more sounds arrive.
  std::vector<m::SoundMessage> heard() {
    std::lock_guard<std::mutex> lock(soundLock);
    return sounds;
  }
  void arm(bool armed) { thrower->sendMessage(m::AttackMessage(target, armed)); }
  void detectAt(double seconds) {
    // Times are counted from the fixed start, not from the previous detection, and the clock must
    // be set first because the thrower reads it while handling the message.
    clock.set(kStart + seconds);
    thrower->sendMessage(m::DetectedMessage(thrower, target));
  }
  template <class T>
  std::vector<std::shared_ptr<T>> listedOf() {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& e : processing->getEntityList())
      if (auto t = std::dynamic_pointer_cast<T>(e)) out.push_back(t);
    return out;
  }

  std::shared_ptr<framework::Entity> thrower;
  std::shared_ptr<framework::Entity> target;
  std::mutex soundLock;
  std::vector<m::SoundMessage> sounds;
};

// Seconds after the thrower was made at which a detection arrives, and
// whether it throws.
struct Detection {
  double at;
  bool throws;
};

struct IntervalCase {
  const char* what;
  bool corn;
  std::vector<Detection> detections;
};

TEST_F(ThrowersScene, ThrowsAtMostOncePerIntervalOnWholeSeconds) {
  // Refused detections must not restart the interval. The bomb thrower throws at 6.5 and refuses
  // 8.0, 12.0 and 12.499, the last being 5.999 s later, but throws at 12.5. Corn detected every
  // 0.9 s is refused at 0.9, thrown at 1.8, refused at 2.7 and thrown at 3.6, which is 1.8 s after
  // the last throw.
  const IntervalCase cases[] = {
      {"corn: never in the first second", true, {{0.5, false}, {0.999, false}, {1.0, true}}},
      {"corn: every 0.9 s, every second detection",
       true,
       {{0.9, false}, {1.8, true}, {2.7, false}, {3.6, true}, {4.5, false}, {5.4, true}}},
      {"corn: 0.999 s after the last is too early, 1.0 s is not",
       true,
       {{2.0, true}, {2.999, false}, {3.0, true}, {3.5, false}, {4.0, true}}},
      {"bombs: never in the first 6 seconds", false, {{1.0, false}, {5.999, false}, {6.0, true}}},
      {"bombs: one in any 6-second span",
       false,
       {{6.5, true}, {8.0, false}, {12.0, false}, {12.499, false}, {12.5, true}, {18.0, false}, {18.5, true}}},
  };
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Put back before the component is made, since its first interval runs from its creation;
    // otherwise the times left by the case before would count.
    clock.set(kStart);
    std::shared_ptr<framework::component::Component> component;
    if (c.corn)
      component = std::make_shared<grelk::ThrowCornComponent>(thrower, Vector4d(0.0, 1.0, 0.0, 0.0));
    else
      component = std::make_shared<grelk::ThrowFireBombsComponent>(thrower, Vector4d(2.0, 0.0, 2.0, 0.0));
    thrower->addComponent(component);
    if (!listed(thrower)) addEntity(thrower);
    arm(true);
    // Sounds from earlier cases stay in the list, so counting goes on from what is there already.
    std::size_t expected = heard().size();
    for (const Detection& d : c.detections) {
      detectAt(d.at);
      if (d.throws) ++expected;
      EXPECT_EQ(expected, heard().size()) << "detection at " << d.at << " s";
    }
    // Without this the old thrower would also answer the next case's detections and add throws of
    // its own.
    thrower->removeComponent(component);
    frame();
  }
}

TEST_F(ThrowersScene, NothingIsThrownUntilArmedNorAfterDisarming) {
  auto corn = std::make_shared<grelk::ThrowCornComponent>(thrower, Vector4d(0.0, 1.0, 0.0, 0.0));
  thrower->addComponent(corn);
  addEntity(thrower);
  // These come a second apart from 2 s on, so an armed corn thrower would throw at each; only the
  // missing attack holds it back.
  for (int i = 2; i < 20; ++i) detectAt(i);
  EXPECT_TRUE(heard().empty()) << "a thrower whose attack never began must not throw";
  EXPECT_FALSE(corn->isArmed());

  arm(true);
  detectAt(20.0);
  EXPECT_EQ(1u, heard().size());
  arm(false);
  // Five seconds after the last throw the interval is long over, so the silence can come only from
  // disarming.
  detectAt(25.0);
  EXPECT_EQ(1u, heard().size());
  // A detection without a detected entity is ignored and keeps the clock.
  arm(true);
  clock.set(kStart + 26.0);
  // Had this empty detection been taken for a throw at 26.0, the real one at 26.5 would come too
  // early and be refused.
  thrower->sendMessage(m::DetectedMessage(thrower, nullptr));
  detectAt(26.5);
  EXPECT_EQ(2u, heard().size());
}

TEST_F(ThrowersScene, DetectionsRacingFromTwoThreadsMakeOneThrow) {
  thrower->addComponent(std::make_shared<grelk::ThrowCornComponent>(thrower, Vector4d(0.0, 1.0, 0.0, 0.0)));
  addEntity(thrower);
  arm(true);
  // The clock stands exactly where a first throw becomes due, so each of the 100 detections could
  // pass the time check until one of them claims the throw. Checking and claiming must therefore
  // be one step.
  clock.set(kStart + 1.0);
  auto detect = [this] {
    for (int i = 0; i < 50; ++i) thrower->sendMessage(m::DetectedMessage(thrower, target));
  };
  std::thread other(detect);
  detect();
  other.join();
  EXPECT_EQ(1u, heard().size());
}

TEST_F(ThrowersScene, TheCornLeavesTheMuzzleTowardsTheTargetWithASplash) {
  // The muzzle is the owner's place plus this offset: (0, 50, 0) and (0, 2, 0) give (0, 52, 0).
  // The target is then moved level with it, so the direction is exactly (0, 0, 1).
  thrower->addComponent(std::make_shared<grelk::ThrowCornComponent>(thrower, Vector4d(0.0, 2.0, 0.0, 0.0)));
  addEntity(thrower);
  target->sendMessage(m::PositionMessage(Vector4d(0.0, 52.0, 5.0, 0.0)));  // 5 ahead of the muzzle
  arm(true);
  detectAt(1.0);
  // The sound arrives while the detection is handled, but the corn and the splash are listed only
  // after a frame.
  frame();

  const auto corns = listedOf<grelk::Corn>();
  const auto splashes = listedOf<grelk::SplashShot>();
  ASSERT_EQ(1u, corns.size());
  ASSERT_EQ(1u, splashes.size());
  const Vector4d launch(0.0, 52.0, 1.0, 0.0);  // one unit from the muzzle towards the target
  for (const std::shared_ptr<framework::Entity>& e : {std::shared_ptr<framework::Entity>(corns[0]),
                                                      std::shared_ptr<framework::Entity>(splashes[0])}) {
    EXPECT_NEAR(launch.x, e->getPosition().x, 1e-9);
    EXPECT_NEAR(launch.y, e->getPosition().y, 1e-9);
    EXPECT_NEAR(launch.z, e->getPosition().z, 1e-9);
  }
  EXPECT_EQ(103u, corns[0]->getSceneType());
  EXPECT_DOUBLE_EQ(0.4, splashes[0]->getSize());
  EXPECT_DOUBLE_EQ(0.01, splashes[0]->getEmission().z);
  const auto sound = heard().at(0);
  EXPECT_EQ("audio/laser.wav", sound.getSoundName());
}

TEST_F(ThrowersScene, TheBombStartsBesideTheRotorTowardsTheTargetAndReplacesTheLastOne) {
  auto bombs = std::make_shared<grelk::ThrowFireBombsComponent>(thrower, Vector4d(2.0, 0.0, 2.0, 0.0));
  thrower->addComponent(bombs);
  addEntity(thrower);
  arm(true);
  // The earliest moment a bomb may be thrown; the next detection, at 12.0, is again exactly six
  // seconds on.
  detectAt(6.0);
  const std::shared_ptr<grelk::Bomb> first = bombs->getLastBomb();
  ASSERT_TRUE(first);
  // Target at (8, 0, 6) from the owner: direction (0.8, 0, 0.6), spread 2.
  EXPECT_NEAR(1.6, first->getPosition().x, 1e-9);
  EXPECT_NEAR(50.0, first->getPosition().y, 1e-9);
  EXPECT_NEAR(1.2, first->getPosition().z, 1e-9);
  EXPECT_DOUBLE_EQ(2.0, first->getSize());
  const auto sound = heard().at(0);
  EXPECT_EQ("audio/digital-boomerang.wav", sound.getSoundName());
  EXPECT_DOUBLE_EQ(50.0, sound.getSourcePosition().y);
  EXPECT_DOUBLE_EQ(10.0, sound.getListenerPosition().y) << "heard from the player's place";

  detectAt(12.0);
  ASSERT_TRUE(bombs->getLastBomb());
  // The test still holds the first bomb, so a new one cannot be given the same address and the
  // comparison is sound.
  EXPECT_NE(first, bombs->getLastBomb());
}

}  // namespace creature_throwers_test
