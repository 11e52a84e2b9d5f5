// Seeking: the nearest carryable item on the seeker's island within reach
// becomes the target, asked about through the grid's island answer, which
// comes from another thread; the target is walked to, forgotten past
// reach^2 + 5, given up after 180 whole seconds or when someone picks it
// up; a new seek waits up to 2 s for an outstanding answer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "creatures/IslandAnswers.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/creatures/activities/SameIslandQuestion.h"
#include "game/creatures/activities/SeekComponent.h"
#include "game/entities/SceneType.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using creatures_test::IslandAnswers;
using creatures_test::IslandEntity;
using framework::Vector4d;
using grelk::SeekComponent;

// Stands one seeker, a BUDDY at the origin, on the home island and logs the journeys and seek
// endings it sends. The tests place items around it, announce them on the bus and read the outcome
// through target(), log and islands->asked(). Island answers pass through islands, so a test can
// hold them back and release them later.
class SeekTest : public ComponentFixture {
 protected:
  // The base fixture is set up before islands is built on processing. The component is attached
  // and the log is watching before the seeker is added, so nothing it sends from then on is
  // missed.
  void SetUp() override {
    ComponentFixture::SetUp();
    // West of x = -100 lies another island; beyond x = 1000 no chunk is loaded.
    islands = std::make_unique<IslandAnswers>(
        *processing, [home = home, other = other](const Vector4d& at) -> std::shared_ptr<framework::Entity> {
          if (at.x > 1000.0) return nullptr;
          return at.x < -100.0 ? other : home;
        });
    seeker = makeEntity(Vector4d());
    seeker->setSceneType(grelk::BUDDY);
    seek = std::make_shared<SeekComponent>(seeker);
    seeker->addComponent(seek);
    log.watchEach<JourneyMessage, SeekEndedMessage>(seeker, "seeker");
    addEntity(seeker);
  }
  void dropHandles() override {
    items.clear();
    seek.reset();
    seeker.reset();
    islands.reset();
  }
  // Keeps a handle in items, so the entity lives until dropHandles(). No frame is run here, so a
  // test can create several items and let one frame() follow.
  std::shared_ptr<framework::Entity> item(const Vector4d& at, unsigned sceneType = grelk::PLAIN_ITEM) {
    auto entity = makeEntity(at);
    entity->setSceneType(sceneType);
    processing->addEntity(entity);
    items.push_back(entity);
    return entity;
  }
  // The item announces itself on the bus, from this thread, and the answer
  // (if a question was asked) has come back.
  void announce(const std::shared_ptr<framework::Entity>& entity) {
    processing->send(ItemAvailableMessage(entity));
    settle();
  }
  // The first drain lets the worker handle the announcement and ask its question, the second lets
  // the answer come back, and the third lets the worker act on that answer. Leaving one out would
  // let a test read the target too early.
  void settle() {
    drain();
    islands->drain();
    drain();
  }
  // Reads the target on the worker rather than from the test's thread, so the read cannot overlap
  // a handler running there.
  std::shared_ptr<framework::Entity> target() { return askWorker([this] { return seek->getTarget(); }); }
  void moveTo(const std::shared_ptr<framework::Entity>& entity, const Vector4d& at) {
    entity->sendMessage(PositionMessage(at));
  }

  // Different numbers make these two different islands; entities sharing a number would count as
  // one, as the SameIsland test shows.
  const std::shared_ptr<IslandEntity> home = std::make_shared<IslandEntity>(3);
  const std::shared_ptr<IslandEntity> other = std::make_shared<IslandEntity>(4);
  std::unique_ptr<IslandAnswers> islands;
  std::shared_ptr<framework::Entity> seeker;
  std::shared_ptr<SeekComponent> seek;
  std::vector<std::shared_ptr<framework::Entity>> items;
};

// One item offered to a seeker that has no target yet.
struct Candidate {
  const char* what;
  Vector4d at;
  unsigned sceneType;
  bool taken;
  // Zero means the scene type alone ruled the item out; one that is out of reach or on another
  // island still costs a question.
  int questions;
};

class SeekCandidate : public SeekTest, public ::testing::WithParamInterface<Candidate> {};

// Refused items must leave no answer outstanding either, since a new seek waits while one is.
TEST_P(SeekCandidate, TakesOnlyCarryableItemsOnItsIslandWithinReach) {
  const Candidate& c = GetParam();
  const auto candidate = item(c.at, c.sceneType);
  frame();
  announce(candidate);
  EXPECT_EQ(target() == candidate, c.taken) << c.what;
  EXPECT_EQ(islands->asked(), c.questions) << c.what;
  EXPECT_EQ(askWorker([this] { return seek->getOutstandingAnswers(); }), 0);
}

// Reach is inclusive: (30, 0, 40) gives 900 + 1600 = 2500, exactly 50 squared, and is taken, while
// 51 squared is 2601 and is not.
INSTANTIATE_TEST_SUITE_P(
    Reach50, SeekCandidate,
    ::testing::Values(Candidate{"49 away on its island", Vector4d(49, 0, 0, 0), grelk::PLAIN_ITEM, true, 1},
                      Candidate{"exactly 50 away", Vector4d(30, 0, 40, 0), grelk::STONE, true, 1},
                      Candidate{"51 away", Vector4d(0, 0, 51, 0), grelk::PLAIN_ITEM, false, 1},
                      Candidate{"near, on another island", Vector4d(-101, 0, 0, 0), grelk::FOOD, false, 1},
                      Candidate{"near, its chunk not loaded", Vector4d(1001, 0, 0, 0), grelk::FOOD, false, 1},
                      Candidate{"water is not carried: not even asked", Vector4d(5, 0, 0, 0), grelk::WATER, false, 0},
                      Candidate{"another buddy is not carried", Vector4d(5, 0, 0, 0), grelk::BUDDY, false, 0}));

// The distances are 10, 10, 5 and 20. The tie and the farther item leave both the target and its
// time alone; the nearer one replaces the target and restarts its time at kStart + 30.
TEST_F(SeekTest, ANearerItemReplacesTheTargetWithoutAQuestionAndATieKeepsIt) {
  const auto first = item(Vector4d(10, 0, 0, 0));
  const auto tie = item(Vector4d(0, 0, 10, 0));
  const auto nearer = item(Vector4d(0, 0, -5, 0));
  const auto farther = item(Vector4d(20, 0, 0, 0));
  frame();
  announce(first);
  // The clock moves without a frame, so only the announcements act, and a target time that was
  // wrongly restarted would show.
  clock.set(kStart + 30.0);
  announce(tie);
  announce(farther);
  EXPECT_EQ(target(), first);
  EXPECT_DOUBLE_EQ(askWorker([this] { return seek->getTargetTime(); }), kStart);
  announce(nearer);
  EXPECT_EQ(target(), nearer);
  EXPECT_DOUBLE_EQ(askWorker([this] { return seek->getTargetTime(); }), kStart + 30.0);
  EXPECT_EQ(islands->asked(), 1) << "only the first, with no target yet, is asked about";
}

// The item is taken at distance 10 at time 0, then moved to movedTo; the frames start at seconds.
struct Pursuit {
  const char* what;
  Vector4d movedTo;
  double seconds;
  int frames;  // 200 ms apart
  bool followed;
};

class SeekPursuit : public SeekTest, public ::testing::WithParamInterface<Pursuit> {};

TEST_P(SeekPursuit, FollowsUntilTooFarOrTooLongThenGivesUp) {
  const Pursuit& c = GetParam();
  const auto sought = item(Vector4d(10, 0, 0, 0));
  frame();
  announce(sought);
  ASSERT_EQ(target(), sought);
  moveTo(sought, c.movedTo);
  log.clear();
  for (int i = 0; i < c.frames; ++i) frameAt(c.seconds + 0.2 * i);
  if (c.followed) {
    EXPECT_EQ(target(), sought) << c.what;
    EXPECT_EQ(log.count<SeekEndedMessage>("seeker"), 0u) << c.what;
    const auto walks = log.of<JourneyMessage>("seeker");
    ASSERT_FALSE(walks.empty()) << c.what;
    EXPECT_EQ(walks[0].getEnd(), c.movedTo);
    EXPECT_EQ(walks[0].getStart(), Vector4d());
    EXPECT_DOUBLE_EQ(walks[0].getHeight(), 1.0);
  } else {
    EXPECT_EQ(target(), nullptr) << c.what;
    // Only two message types are watched and no journey may be logged, so 43 is the seek's end. On
    // an empty log at(0) throws, which fails the test as well.
    EXPECT_EQ(log.order().at(0), "seeker:43") << c.what;
    EXPECT_EQ(log.count<JourneyMessage>("seeker"), 0u) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    OnTheProgramClock, SeekPursuit,
    ::testing::Values(Pursuit{"moved to 50.04: still followed", Vector4d(50.04, 0, 0, 0), 1.0, 2, true},
                      Pursuit{"moved to 50.06: forgotten, then given up", Vector4d(0, 50.06, 0, 0), 1.0, 2, false},
                      Pursuit{"pursued for 180.9 s (whole 180)", Vector4d(10, 0, 0, 0), 180.9, 1, true},
                      Pursuit{"pursued for 181 s: given up", Vector4d(10, 0, 0, 0), 181.0, 1, false}));

TEST_F(SeekTest, TheTargetPickedUpBySomeoneEndsTheSeekAtOnce) {
  const auto sought = item(Vector4d(10, 0, 0, 0));
  frame();
  announce(sought);
  ASSERT_EQ(target(), sought);
  log.clear();
  // No frame follows, only drain(), so the end has to come from handling this message and not from
  // a check in the next frame.
  sought->sendMessage(PickedUpMessage());
  drain();
  EXPECT_EQ(target(), nullptr);
  EXPECT_EQ(log.order(), std::vector<std::string>{"seeker:43"});
}

TEST_F(SeekTest, ANewSeekWaitsAtMost2SecondsForTheIslandAnswer) {
  const auto sought = item(Vector4d(10, 0, 0, 0));
  frame();
  // Held before the announcement, so the question goes out but stays open through the frames
  // below.
  islands->hold();
  announce(sought);
  log.clear();
  for (int i = 1; i <= 10; ++i) frameAt(0.2 * i);  // up to 2.0 s: waiting
  EXPECT_EQ(log.size(), 0u);
  islands->release();
  settle();
  EXPECT_EQ(target(), sought);
  frameAt(2.2);
  EXPECT_EQ(log.order(), std::vector<std::string>{"seeker:34"});

  // An answer that never comes: given up once the 2 s are over.
  const auto lost = item(Vector4d(5, 0, 0, 0));
  // With no target the next announcement has to ask. Had the target at 10 been kept, the item at 5
  // would replace it without a question and there would be nothing to wait for.
  onWorker([this] { seek->giveUp(); });
  log.clear();
  islands->hold();
  announce(lost);
  frameAt(4.2);  // 2.0 s after the question
  EXPECT_EQ(log.size(), 0u);
  // The question went out at 2.2, so this frame is 2.2 s after it and past the limit.
  frameAt(4.4);
  EXPECT_EQ(log.order(), std::vector<std::string>{"seeker:43"});
  islands->release();
}

TEST_F(SeekTest, WalkCommandsGoOutOnAMoveOfMoreThanAQuarterOrAfter200Ms) {
  const auto sought = item(Vector4d(10, 0, 0, 0));
  frame();
  announce(sought);
  // Frames 100 ms apart: (moved to, journey sent?)
  struct Step {
    double x;
    bool sent;
  };
  // The first journey goes out at 0.1 s. At 0.3 s the item has moved 0.2 and exactly 200 ms have
  // passed, so neither limit is exceeded; at 0.4 s the time is. At 0.5 s the move from 10.2 to
  // 10.46 is 0.26 and is sent after only 100 ms. The next move, to 10.7, is 0.24 and waits until
  // 0.8 s.
  const std::vector<Step> steps = {{10.0, true},  {10.0, false}, {10.2, false}, {10.2, true},
                                   {10.46, true}, {10.7, false}, {10.7, false}, {10.7, true}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    moveTo(sought, Vector4d(steps[i].x, 0, 0, 0));
    const std::size_t before = log.count<JourneyMessage>("seeker");
    frameAt(0.1 * static_cast<double>(i + 1));
    EXPECT_EQ(log.count<JourneyMessage>("seeker") - before, steps[i].sent ? 1u : 0u) << "step " << i;
  }
}

// Numbered islands match by number, so two objects numbered 3 are one island, while random ones
// match only as the same object. A missing entry, a null or an entity that is no island gives
// false.
TEST(SameIsland, BothEntriesMustBeOneIsland) {
  const auto home = std::make_shared<IslandEntity>(3);
  const auto twin = std::make_shared<IslandEntity>(3);
  const auto other = std::make_shared<IslandEntity>(4);
  const auto randomA = std::make_shared<IslandEntity>(-1, true);
  const auto randomB = std::make_shared<IslandEntity>(-1, true);
  const auto plain = std::make_shared<framework::Entity>(Vector4d(), nullptr);
  EXPECT_TRUE(grelk::isSameIsland({home, home}));
  EXPECT_TRUE(grelk::isSameIsland({home, twin}));
  EXPECT_FALSE(grelk::isSameIsland({home, other}));
  EXPECT_TRUE(grelk::isSameIsland({randomA, randomA}));
  EXPECT_FALSE(grelk::isSameIsland({randomA, randomB})) << "random islands all have the number -1";
  EXPECT_FALSE(grelk::isSameIsland({home}));
  EXPECT_FALSE(grelk::isSameIsland({}));
  EXPECT_FALSE(grelk::isSameIsland({home, nullptr}));
  EXPECT_FALSE(grelk::isSameIsland({home, plain}));
}

}  // namespace
