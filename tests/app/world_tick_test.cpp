// The World tick: what every frame does, in which order, what pauses it,
// what ends it, and how it measures the frame time.
#include <gtest/gtest.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cwchar>
#include <mutex>
#include <string>
#include <vector>

#include "app/WorldTestSupport.h"
#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/physics/BodyCreation.h"
#include "framework/platform/ThreadName.h"
#include "framework/rendering/IrrlichtInclude.h"
#include "game/graphics/Graphics.h"
#include "game/physics/Physics.h"

namespace {

namespace msg = framework::messages;
using ContinueMessage = msg::ResumePlayMessage;
using PauseMessage = msg::LeavePlayMessage;

// An entity that counts its frames.
class CountingEntity : public framework::Entity {
 public:
  using framework::Entity::Entity;
  void update() override { frames.fetch_add(1); }
  std::atomic<int> frames{0};
};

// A falling entity whose motion report, which the physics post-step sends,
// moves the program clock on by a quarter second: a post-step that takes
// that long, without waiting for it.
class ClockPushingEntity : public framework::Entity {
 public:
  explicit ClockPushingEntity(const std::shared_ptr<framework::Processing>& processing)
      : framework::Entity(framework::Entity::Position(0, 100, 0, 0), processing) {
    connect<msg::PositionMessage>([](const msg::PositionMessage&) {
      framework::setElapsedTime((framework::getElapsedSeconds() + kPushSeconds) / 1000.0);
    });
  }
  static constexpr double kPushSeconds = 0.25;
};

// The number after "Physics: " in the debug text, -1 without one.
double physicsMilliseconds(const wchar_t* text) {
  const wchar_t* at = text ? std::wcsstr(text, L"Physics: ") : nullptr;
  return at ? std::wcstod(at + 9, nullptr) : -1.0;
}

// A ball dropped straight into the physics world (no game around it).
class FallingBall {
 public:
  explicit FallingBall(btDiscreteDynamicsWorld* world) : m_World(world) {
    btTransform start;
    start.setIdentity();
    start.setOrigin(btVector3(0, 100, 0));
    m_Motion = std::make_unique<btDefaultMotionState>(start);
    btVector3 inertia(0, 0, 0);
    m_Shape.calculateLocalInertia(1.0f, inertia);
    m_Body = std::make_unique<btRigidBody>(1.0f, m_Motion.get(), &m_Shape, inertia);
    m_Body->setActivationState(DISABLE_DEACTIVATION);
    m_World->addRigidBody(m_Body.get());
  }
  ~FallingBall() { m_World->removeRigidBody(m_Body.get()); }
  double height() const { return m_Body->getWorldTransform().getOrigin().y(); }

 private:
  btDiscreteDynamicsWorld* m_World;
  btSphereShape m_Shape{0.5f};
  std::unique_ptr<btDefaultMotionState> m_Motion;
  std::unique_ptr<btRigidBody> m_Body;
};

class WorldTick : public worldtest::WorldFixture {
 protected:
  void TearDown() override {
    // The ball leaves the physics world before the World frees it.
    if (ball) removeBall();
    worldtest::WorldFixture::TearDown();
  }

  // Records, on the World thread, the frame time each tick has set.
  void recordFrameTimes() {
    bus()->getDispatcher().connect<msg::DayfactorMessage>([this](const msg::DayfactorMessage& m) {
      std::lock_guard<std::mutex> lock(m_Mutex);
      frameTimes.push_back(grelk::Gamestate::get().getDeltaTime());
      dayFactors.push_back(m.getDayFactor());
      threads.push_back(framework::platform::currentThreadName());
    });
  }

  double ballHeight() {
    double height = 0;
    onWorld([&] { height = ball->height(); });
    return height;
  }
  void dropBall() {
    onWorld([this] { ball = std::make_unique<FallingBall>(world->getPhysics()->getWorld()); });
  }
  void removeBall() {
    onWorld([this] { ball.reset(); });
  }

  std::mutex m_Mutex;
  std::vector<double> frameTimes;
  std::vector<double> dayFactors;
  std::vector<std::string> threads;
  std::unique_ptr<FallingBall> ball;
};

TEST_F(WorldTick, EveryTickPublishesTheDayFactorOnTheWorldThreadAndRunsAnEntityFrame) {
  makeWorld();
  recordFrameTimes();
  startWorld();
  auto entity = std::make_shared<CountingEntity>(framework::Entity::Position(), bus());
  world->addEntity(entity);
  ASSERT_TRUE(waitFor([&] { return entity->frames.load() >= 5; }));
  ASSERT_TRUE(waitTicks(5));
  std::lock_guard<std::mutex> lock(m_Mutex);
  ASSERT_GE(dayFactors.size(), 5u);
  for (std::size_t i = 0; i < dayFactors.size(); ++i) {
    EXPECT_GE(dayFactors[i], 0.2);
    EXPECT_LE(dayFactors[i], 1.0);
    EXPECT_EQ(threads[i], "World");
  }
}

TEST_F(WorldTick, ThePhysicsWorldStaysStillWhileTheMenuPausesIt) {
  startWorld();
  dropBall();
  const double start = ballHeight();
  ASSERT_TRUE(waitFor([&] { return ballHeight() < start - 0.01; }));

  bus()->send(PauseMessage());
  ASSERT_TRUE(waitTicks(2));  // a step already under way has ended
  const double paused = ballHeight();
  ASSERT_TRUE(waitTicks(20));
  EXPECT_EQ(ballHeight(), paused);

  grelk::Gamestate::get().getGameData()->setWorldActive(true);
  bus()->send(ContinueMessage());
  EXPECT_TRUE(waitFor([&] { return ballHeight() < paused - 0.01; }));
  removeBall();
}

TEST_F(WorldTick, FrameTimesComeFromAMonotonicClockWhateverTheProgramClockDoes) {
  makeWorld();
  recordFrameTimes();
  apptest::LogCapture log;
  startWorld();
  ASSERT_TRUE(waitTicks(3));
  // A loaded world sets the program clock far ahead; Graphics resets it.
  framework::setElapsedTime(5000.0);
  ASSERT_TRUE(waitTicks(3));
  framework::resetClock();
  ASSERT_TRUE(waitTicks(3));
  std::lock_guard<std::mutex> lock(m_Mutex);
  for (double seconds : frameTimes) {
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 10.0);
  }
  EXPECT_EQ(log.count({"High last sec: "}), 0u);
}

TEST_F(WorldTick, AFrameLongerThanFiveHundredSecondsIsLoggedOnce) {
  std::atomic<double> now{1000.0};
  makeWorld();
  world->setClock([&now] { return now.load(); });
  apptest::LogCapture log;
  startWorld();
  ASSERT_TRUE(waitTicks(2));
  now.store(now.load() + 600.0);
  ASSERT_TRUE(waitTicks(2));
  now.store(now.load() + 400.0);
  ASSERT_TRUE(waitTicks(2));
  EXPECT_EQ(log.count({"[debug] ", "High last sec: 600"}), 1u);
  const std::vector<std::string> slow = log.matching({"High last sec: "});
  ASSERT_EQ(slow.size(), 1u);
  // The line ends with the number: its own line break is not logged twice.
  EXPECT_EQ(slow[0].substr(slow[0].size() - 3), "600") << slow[0];
  stopWorld();  // the clock is a local of this test
}

TEST_F(WorldTick, TheDebugTextShowsHowLongThePhysicsPostStepTook) {
  startWorld();
  world->getGraphics()->toggleInfoPanels();
  auto entity = std::make_shared<ClockPushingEntity>(bus());
  entity->addComponent(createSpherePhysics(0.5, entity->getPosition(), 1.0, 1, 1));
  world->addEntity(entity);
  double shown = -1.0;
  const bool reached = waitFor([&] {
    onWorld([&] {
      const irr::gui::IGUIStaticText* text = world->getGraphics()->engineForTests().debugTimingsText;
      shown = text ? physicsMilliseconds(text->getText()) : -1.0;
    });
    return shown >= ClockPushingEntity::kPushSeconds * 1000.0;
  });
  EXPECT_TRUE(reached) << "the debug text shows Physics: " << shown;
  stopWorld();
  framework::resetClock();
}

// A loaded world sets the program clock, and Graphics resets it: the debug
// text goes on being rewritten after the clock went back.
TEST_F(WorldTick, TheDebugTextKeepsItsPaceWhenTheProgramClockGoesBack) {
  startWorld();
  world->getGraphics()->toggleInfoPanels();
  auto shows = [&](const wchar_t* wanted, bool equal) {
    bool result = false;
    onWorld([&] {
      const irr::gui::IGUIStaticText* text = world->getGraphics()->engineForTests().debugTimingsText;
      result = text && (std::wcscmp(text->getText(), wanted) == 0) == equal;
    });
    return result;
  };
  framework::setElapsedTime(5.0);  // kiloseconds
  ASSERT_TRUE(waitFor([&] { return shows(L"debugtimings", false); }));
  onWorld([&] { world->getGraphics()->engineForTests().debugTimingsText->setText(L"stale"); });
  framework::resetClock();
  EXPECT_TRUE(waitFor([&] { return shows(L"stale", false); })) << "the debug text stood still";
  stopWorld();
}

TEST_F(WorldTick, ThePausedFlagEndsTheLoopAndClearingItDoesNotRestartIt) {
  startWorld();
  ASSERT_TRUE(waitTicks(2));
  grelk::Gamestate::get().setPaused(true);
  onWorld([] {});  // a tick queued before the flag may still run
  onWorld([] {});
  const long long ticks = world->getTickCount();
  // A tick that went on would be queued ahead of each of these calls.
  onWorld([] {});
  onWorld([] {});
  EXPECT_EQ(world->getTickCount(), ticks);
  grelk::Gamestate::get().setPaused(false);
  onWorld([] {});
  onWorld([] {});
  EXPECT_EQ(world->getTickCount(), ticks);
}

TEST_F(WorldTick, TheGridFollowsThePlayerOnlyWhenThereIsOne) {
  std::mutex mutex;
  std::vector<double> followed;
  parts.followPlayer = [&](const framework::Vector4d& position) {
    std::lock_guard<std::mutex> lock(mutex);
    followed.push_back(position.x);
  };
  startWorld();
  ASSERT_TRUE(waitTicks(3));
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(followed.empty());
  }
  auto player = std::make_shared<framework::Entity>(framework::Entity::Position(13.0, -1.5, 0.0), bus());
  grelk::Gamestate::get().setPlayer(player);
  ASSERT_TRUE(waitTicks(3));
  grelk::Gamestate::get().setPlayer(nullptr);
  onWorld([] {});
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_FALSE(followed.empty());
  for (double x : followed) EXPECT_EQ(x, 13.0);
}

TEST_F(WorldTick, StoppingEndsTheLoopBehindTheTickAlreadyQueued) {
  startWorld();
  ASSERT_TRUE(waitTicks(2));
  ASSERT_TRUE(world->runStop());
  ASSERT_TRUE(world->runDestroy());  // runs behind the second stop pass
  stopped = true;
  const long long ticks = world->getTickCount();
  // A tick that went on would be queued ahead of each of these calls.
  onWorld([] {});
  onWorld([] {});
  EXPECT_EQ(world->getTickCount(), ticks);
  EXPECT_FALSE(world->isRunning());
}

}  // namespace
