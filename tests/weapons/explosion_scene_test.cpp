// Explosions and ghost spheres as entities: real Processing frames, the
// program clock set by the test, billboards and particle systems from
// Irrlicht's null driver, bodies in the real physics world.
#include <gtest/gtest.h>

#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/entities/SceneType.h"
#include "weapons/WeaponsTestSupport.h"

namespace explosion_scene_test {

using namespace grelk;
using weapons_test::WeaponsScene;
using framework::Vector4d;

// Gives the tests an explosion that is already up and a way to land inside a chosen millisecond,
// so they can check the frames just before and just after each threshold.
class ExplosionScene : public WeaponsScene {
 protected:
  // Half a millisecond into the given one: whole milliseconds truncate, and
  // the middle keeps the rounding of a clock far from zero out of the count.
  static double atMs(double ms) { return (ms + 0.5) / 1000.0; }

  // The clock stays at kStart while the explosion comes up, so a later frameAtSeconds(atMs(ms))
  // lands ms milliseconds into its life.
  std::shared_ptr<Explosion> start(const ExplosionTypePtr& type, bool blast, double duration, double radius = 1.0) {
    auto explosion = std::make_shared<Explosion>(Vector4d(1.0, 2.0, 3.0, 0.0), processing,
                                                 Vector4d(0.0, 1.0, 0.0, 0.0), radius, type, blast, duration);
    bringUp(explosion);
    return explosion;
  }
};

TEST_F(ExplosionScene, ASpriteExplosionPlaysItsSixtyFourFramesThenDriftsAndEnds) {
  // The explosion starts at the frame time kStart (+ the frames bringUp ran,
  // which do not move the clock).
  auto explosion = start(explosionTypeExplosion1(), false, 800.0);
  EXPECT_EQ(EXPLOSION, explosion->getSceneType());
  struct Step {
    double ms;
    int frame;
    bool moving;
    bool ended;
  };
  // With 64 frames in 800 ms each frame lasts 12.5 ms: 12 ms is still frame 0, 13 ms is frame 1,
  // 787 / 12.5 = 62.96 gives 62 and 788 / 12.5 = 63.04 gives 63. Drift and end both need the
  // threshold to be passed, not just reached, hence the pairs 400/401 and 800/801. From 800 ms on
  // the timing function has no frame left, yet the entity keeps showing 63.
  const Step steps[] = {{0, 0, false, false},     {12, 0, false, false},   {13, 1, false, false},
                        {400, 32, false, false},  {401, 32, true, false},  {787, 62, true, false},
                        {788, 63, true, false},   {800, 63, true, false},  {801, 63, true, true}};
  for (const Step& s : steps) {
    frameAtSeconds(atMs(s.ms));
    EXPECT_EQ(s.frame, explosion->getCurrentFrame()) << "at " << s.ms << " ms";
    EXPECT_EQ(s.moving, explosion->isMoving()) << "at " << s.ms << " ms";
    EXPECT_EQ(s.ended, explosion->hasEnded()) << "at " << s.ms << " ms";
    // A body added in one frame joins the component list in the next.
    if (s.ms > 402 && !s.ended) {
      // Drift begins in the 401 ms frame, and the steps at 787, 788 and 800 ms all still count one
      // body. A body added again on each moving frame would raise the number.
      EXPECT_EQ(1u, componentsOf<framework::component::PhysicsComponent>(*explosion)) << "one body, given once";
    }
  }
  // The 801 ms step only marks the explosion as ended; the list is checked after one more frame.
  frame();
  EXPECT_FALSE(listed(explosion)) << "removed after its end";
}

TEST_F(ExplosionScene, AParticleBurstLastsThreeHundredMillisecondsWhateverItWasGiven) {
  // The 800 ms passed in give way to 300, and both thresholds follow the new value: drift after
  // 150 ms, end after 300. Had 800 been kept, the steps at 151 and 301 ms would fail.
  auto explosion = start(explosionTypeDirt(), false, 800.0);
  EXPECT_DOUBLE_EQ(300.0, explosion->getDuration());
  struct Step {
    double ms;
    bool moving;
    bool ended;
  };
  for (const Step& s : {Step{150, false, false}, Step{151, true, false}, Step{300, true, false},
                        Step{301, true, true}}) {
    frameAtSeconds(atMs(s.ms));
    EXPECT_EQ(s.moving, explosion->isMoving()) << "at " << s.ms << " ms";
    EXPECT_EQ(s.ended, explosion->hasEnded()) << "at " << s.ms << " ms";
    EXPECT_EQ(-1, explosion->getCurrentFrame()) << "a burst shows no sprite frames";
  }
}

TEST_F(ExplosionScene, SmokeDriftsFromItsFirstUpdate) {
  auto smoke = start(explosionTypeSmoke1(), false, 800.0);
  // No time has passed in this frame, so a sprite explosion would still stand still; smoke does
  // not wait for half its duration.
  frameAtSeconds(0.0);
  EXPECT_TRUE(smoke->isMoving());
}

TEST_F(ExplosionScene, ABlastThrowsSpritesAGhostAndACraterOfItsTypeAndRadius) {
  struct Case {
    const char* what;
    ExplosionTypePtr type;
    double radius;
    bool crater;
    double factor;
    bool sound;
  };
  // The expected factor is twice the radius but at least 2: radius 0.4 would give 0.8 and is
  // raised to 2.0, while 1.6 gives 3.2. Rows without a crater carry 0.0 only as a filler that is
  // not compared.
  const Case cases[] = {
      {"small bomb", explosionTypeExplosion1(), 0.4, true, 2.0, true},
      {"radius one", explosionTypeExplosion1(), 1.0, true, 2.0, true},
      {"large bomb", explosionTypeExplosion1(), 1.6, true, 3.2, true},
      {"dirt burst", explosionTypeDirt(), 2.5, true, 5.0, true},
      {"fire bomb", explosionTypeExplosionRed(), 2.0, false, 0.0, true},
      {"silent smoke", explosionTypeSmoke1(), 1.0, false, 0.0, false},
  };
  // The bus is watched once for all cases, while each explosion gets its own watch inside the
  // loop.
  log.watch<framework::messages::DigCraterMessage>(processing->getDispatcher(), "bus");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto explosion = std::make_shared<Explosion>(Vector4d(1.0, 2.0, 3.0, 0.0), processing, Vector4d(), c.radius,
                                                 c.type, true, 800.0);
    // Set before bringUp, so that a sound sent while the explosion comes up is recorded too.
    log.watch<framework::messages::SoundMessage>(explosion, "own");
    bringUp(explosion);
    frame();  // the spawned entities join the list
    EXPECT_EQ(c.crater, explosion->isCraterType());
    const auto craters = log.of<framework::messages::DigCraterMessage>("bus");
    // Has to stop the test on a wrong count, because craters[0] is read next. The silent smoke and
    // the red blast must send no crater message at all.
    ASSERT_EQ(c.crater ? 1u : 0u, craters.size());
    if (c.crater) {
      EXPECT_DOUBLE_EQ(c.factor, craters[0].getFactor());
      EXPECT_EQ(Vector4d(1.0, 2.0, 3.0, 0.0), craters[0].getVector());
    }
    EXPECT_EQ(c.sound ? 1u : 0u, log.count<framework::messages::SoundMessage>("own"));
    // Counts the whole scene, 1 + 4 + 10, so it holds only if the case before left nothing behind.
    EXPECT_EQ(15u, explosions().size()) << "the blast and its 4 + 10 secondary sprites";
    EXPECT_EQ(1u, blasts().size()) << "secondary sprites never blast";
    ASSERT_EQ(1u, ghosts().size());
    EXPECT_DOUBLE_EQ(c.radius, ghosts()[0]->getRadius());
    EXPECT_EQ(WEAPON_GHOST, ghosts()[0]->getSceneType());

    // Its end leaves 4 + 3 smoke sprites, once.
    frameAtSeconds(atMs(801));
    frameAtSeconds(atMs(802));
    frame();
    // Smoke is counted by type alone, so the count is made only where the blast itself is not
    // smoke.
    if (c.type != explosionTypeSmoke1()) {
      std::size_t smoke = 0;
      for (const auto& x : explosions())
        if (x->getType() == explosionTypeSmoke1()) ++smoke;
      EXPECT_EQ(7u, smoke) << "4 + 3 smoke sprites at the end, once";
    }
    EXPECT_FALSE(listed(explosion));

    // Clean slate for the next case: everything ends once time has moved on.
    clock.set(kStart);
    log.clear();
    // Longer-lived sprites and the new smoke may still be in the list here. Each entity is asked
    // to leave and the next frame carries that out; otherwise the next case would find more than
    // 15 explosions or a second ghost.
    for (const auto& e : processing->getEntityList()) e->removeFromProcessing();
    frame();
    entities.clear();
  }
}

TEST_F(ExplosionScene, AGhostSphereIsAStaticBodyForFiveHundredMilliseconds) {
  auto ghost = std::make_shared<GhostObject>(Vector4d(0.0, 1.0, 0.0, 0.0), processing, 2.0);
  bringUp(ghost);
  const auto body = ghost->getComponent<framework::component::PhysicsComponent>();
  ASSERT_TRUE(body);
  EXPECT_TRUE(inWorld(body));
  // The limit itself still belongs to the ghost's life: at 500 ms it has not ended, at 501 ms it
  // has.
  for (double ms : {0.0, 250.0, 500.0}) {
    frameAtSeconds(atMs(ms));
    EXPECT_FALSE(ghost->hasEnded()) << "at " << ms << " ms";
  }
  frameAtSeconds(atMs(501));
  EXPECT_TRUE(ghost->hasEnded());
  frame();
  EXPECT_FALSE(listed(ghost));
}

TEST_F(ExplosionScene, AnExplosionBeyondTheViewRangeLeavesAtOnceWithoutItsKind) {
  auto player = makeEntity(Vector4d(0.0, 0.0, 0.0, 0.0));
  Gamestate::get().setPlayer(player);
  Gamestate::get().setViewRange(Vector4d(10.0, 10.0, 10.0, 0.0));
  // It stands 20 units from the player along x, where the view range is 10. It is a full blast
  // with a valid type, so only the distance can make it leave.
  auto far = std::make_shared<Explosion>(Vector4d(20.0, 0.0, 0.0, 0.0), processing, Vector4d(), 1.0,
                                         explosionTypeExplosion1(), true, 800.0);
  processing->addEntity(far);
  frame();
  frame();
  // The scene type shows how early it gave up: it never became an EXPLOSION, unlike one that is
  // brought up in range.
  EXPECT_NE(EXPLOSION, far->getSceneType());
  EXPECT_FALSE(listed(far));
  // Gamestate is shared through get(), so the player is taken out again before the entity goes
  // away with this test.
  Gamestate::get().setPlayer(nullptr);
}

}  // namespace explosion_scene_test
