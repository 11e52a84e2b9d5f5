// The mine grelk: its warnings and lurches on the whole-millisecond bounds,
// its red and its own colour set only when they change (and back only after
// more than 5 whole seconds), the live chase of a player within 5 units, and
// its one end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/creatures/grelks/MineGrelk.h"
#include "game/items/InventoryEntity.h"
#include "tests/creatures/grelks/GrelkTestSupport.h"

namespace mine_grelk_test {

using grelk::MineGrelk;
using grelkstest::Vector4d;
namespace m = framework::messages;

class MineScene : public grelkstest::GrelkScene {
 protected:
  std::shared_ptr<MineGrelk> addMine(const Vector4d& at = Vector4d(0.0, 0.5, 0.0, 0.0)) {
    auto mine = std::make_shared<MineGrelk>(at);
    log.watchEach<m::SoundMessage, m::WalkMoveMessage, m::DestroyedMessage>(mine, "mine");
    return bring(mine);
  }
  // A detection of the entity at kStart + seconds, sent from this thread as
  // another thread would, then the frame at that time (which lurches).
  void detectAt(const std::shared_ptr<MineGrelk>& mine, const std::shared_ptr<framework::Entity>& detected,
                double seconds) {
    clock.set(kStart + seconds);
    mine->sendMessage(m::DetectedMessage(mine, detected));
    frame();
  }
  MineGrelk::Look lookOf(const std::shared_ptr<MineGrelk>& mine) {
    return askWorker([&] { return mine->getLook(); });
  }
  std::uint32_t changesOf(const std::shared_ptr<MineGrelk>& mine) {
    return askWorker([&] { return mine->getLookChanges(); });
  }
};

TEST_F(MineScene, WarnsOnceASecondAndLurchesAtEveryDetectionOnTheWholeMillisecondBounds) {
  // Made at kStart: the last warning time starts there.
  clock.set(kStart);
  auto mine = addMine();
  struct Detection {
    double at;  // seconds after kStart
    bool warns;
    const char* why;
  };
  const Detection detections[] = {
      {0.5, false, "within the first second of its life"},
      {1.0, false, "exactly 1000 ms after it was made: not more than 1000"},
      {1.5, true, "1500 ms after it was made"},
      {2.1, false, "600 ms after the warning"},
      {2.5, false, "exactly 1000 ms after the warning"},
      {2.6, true, "1100 ms after the warning"},
      {3.0, false, "400 ms after that"},
  };
  std::size_t warnings = 0;
  std::size_t lurches = 0;
  for (const Detection& d : detections) {
    SCOPED_TRACE(d.why);
    detectAt(mine, hunted, d.at);
    if (d.warns) ++warnings;
    ++lurches;
    EXPECT_EQ(warnings, log.count<m::SoundMessage>("mine"));
    EXPECT_EQ(lurches, log.count<m::WalkMoveMessage>("mine")) << "one lurch per detection";
  }
  for (const m::SoundMessage& sound : log.of<m::SoundMessage>("mine")) {
    EXPECT_EQ("audio/danger.wav", sound.getSoundName());
    EXPECT_EQ(1000, sound.getMinimumInterval());
    EXPECT_EQ(mine->getPosition(), sound.getSourcePosition());
    EXPECT_EQ(hunted->getPosition(), sound.getListenerPosition());
  }
  const m::WalkMoveMessage lurch = log.of<m::WalkMoveMessage>("mine").front();
  EXPECT_EQ(2.0, lurch.getTargetSpeed());
  EXPECT_EQ(2.0, lurch.getSpeed());
  EXPECT_EQ(1.0, lurch.getInput().forward);
  EXPECT_EQ(1.0, lurch.getInput().speed);
  EXPECT_TRUE(lurch.isStanding());
  EXPECT_FALSE(lurch.isFlying());
  EXPECT_EQ(MineGrelk::Look::Red, lookOf(mine));
  EXPECT_EQ(1u, changesOf(mine)) << "red once, not at every trigger";
}

TEST_F(MineScene, SomethingOtherThanThePlayerUsesTheWarningWindowSilently) {
  clock.set(kStart);
  auto mine = addMine();
  auto stone = makeEntity(Vector4d(1.0, 0.5, 0.0, 0.0));
  detectAt(mine, stone, 2.0);
  detectAt(mine, hunted, 2.5);
  EXPECT_EQ(0u, log.count<m::SoundMessage>("mine"));
  detectAt(mine, hunted, 3.5);
  EXPECT_EQ(1u, log.count<m::SoundMessage>("mine"));
}

TEST_F(MineScene, ItsOwnColourComesBackAfterMoreThanFiveWholeSecondsAndIsSetOnce) {
  clock.set(kStart);
  auto mine = addMine();
  detectAt(mine, hunted, 3.0);  // the lurch at 3.0
  struct Check {
    double at;
    MineGrelk::Look look;
  };
  const Check checks[] = {{3.0 + 5.0, MineGrelk::Look::Red},
                          {3.0 + 5.75, MineGrelk::Look::Red},
                          {3.0 + 6.0, MineGrelk::Look::Own},
                          {3.0 + 9.0, MineGrelk::Look::Own}};
  for (const Check& c : checks) {
    frameAt(c.at);
    EXPECT_EQ(c.look, lookOf(mine)) << c.at << " s";
  }
  for (int i = 0; i < 30; ++i) frameAt(20.0 + i);
  EXPECT_EQ(2u, changesOf(mine)) << "red, then its own, each set once";

  // A mine never triggered never sets its layer: the model shows its own.
  auto calm = addMine(Vector4d(20.0, 0.5, 0.0, 0.0));
  for (int i = 0; i < 10; ++i) frameAt(60.0 + i);
  EXPECT_EQ(0u, changesOf(calm));
}

TEST_F(MineScene, APlayerWithinFiveUnitsIsChasedWarnedAndSeenInRed) {
  clock.set(kStart);
  auto mine = addMine(Vector4d(0.0, 0.16, 0.0, 0.0));
  hunted->moveTo(Vector4d(4.0, 1.0, 0.0, 0.0));
  const Vector4d start = mine->getPosition();
  // Two seconds of World ticks: detections every 250 ms, a warning each
  // second, a lurch after each detection, the follow pushing it on.
  simulateSeconds(2.0);
  EXPECT_GE(log.count<m::WalkMoveMessage>("mine"), 6u);
  EXPECT_GE(log.count<m::SoundMessage>("mine"), 1u);
  EXPECT_LE(log.count<m::SoundMessage>("mine"), 2u);
  EXPECT_EQ(MineGrelk::Look::Red, lookOf(mine));
  EXPECT_LT(mine->getPosition().distance(hunted->getPosition()), start.distance(hunted->getPosition()))
      << "it moves towards the player";

  // The player leaves; 6 s later the mine shows its own colour again.
  hunted->moveTo(kFarAway);
  simulateSeconds(6.5);
  EXPECT_EQ(MineGrelk::Look::Own, lookOf(mine));
  EXPECT_EQ(2u, changesOf(mine));
}

}  // namespace mine_grelk_test
