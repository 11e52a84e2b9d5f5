// The World's sound engine ends with the World, on every way its stages can
// go: the engine's worker must not still run when the program's statics
// (SFML's among them) are torn down.
#include <gtest/gtest.h>

#include <memory>

#include "app/WorldTestSupport.h"
#include "framework/sound/SFMLEngine.h"

namespace world_sound_end_test {

struct EndCase {
  const char* name;
  // The grid unload inside the stop runs the World's destroy, as a wait that
  // serves the World thread's queue does when the destroy is already queued.
  bool destroyInsideStop;
};

class WorldSoundEnd : public worldtest::WorldFixture, public testing::WithParamInterface<EndCase> {};

TEST_P(WorldSoundEnd, TheEngineHasStoppedOnceTheWorldIsDestroyed) {
  bool destroyed = false;
  if (GetParam().destroyInsideStop) {
    // On the World thread: the destroy runs there at once, inside the stop.
    parts.unloadGrid = [this, &destroyed] { destroyed = world->runDestroy(); };
  }
  startWorld();
  const auto engine = std::dynamic_pointer_cast<framework::sfml::SFMLEngine>(world->getSoundEngine());
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(engine->isRunning());

  ASSERT_TRUE(world->runStop());
  if (GetParam().destroyInsideStop) {
    EXPECT_TRUE(destroyed);
  } else {
    ASSERT_TRUE(world->runDestroy());
  }
  stopped = true;
  EXPECT_EQ(world->getSoundEngine(), nullptr);
  EXPECT_FALSE(engine->isRunning());
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, WorldSoundEnd,
                         testing::Values(EndCase{"StopThenDestroy", false}, EndCase{"DestroyInsideTheStop", true}),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

}  // namespace world_sound_end_test
