// The splash at a corn's muzzle: a particle burst that stays 300 whole
// milliseconds and leaves at the first frame past them.
#include <gtest/gtest.h>

#include "framework/NodeComponent.h"
#include "game/weapons/throwing/SplashShot.h"
#include "weapons/WeaponsTestSupport.h"

namespace splash_shot_test {

using framework::Vector4d;

class SplashShotScene : public weapons_test::WeaponsScene {};

TEST_F(SplashShotScene, LivesThreeHundredWholeMillisecondsWithItsBurst) {
  auto splash = std::make_shared<grelk::SplashShot>(Vector4d(1.0, 2.0, 3.0, 0.0), processing,
                                                    Vector4d(0.0, 0.0, 0.01, 0.0), 0.4);
  bringUp(splash);

  struct Step {
    double ms;
    bool present;
  };
  // 301.5 rather than 301.0: 1000.301 - 1000.0 in doubles is a hair under
  // 0.301 s, which is still 300 whole milliseconds.
  const Step steps[] = {{100.0, true}, {300.0, true}, {300.9, true}, {301.5, false}};
  for (const Step& step : steps) {
    frameAtSeconds(step.ms / 1000.0);
    EXPECT_EQ(step.present, listed(splash)) << step.ms << " ms";
    if (step.ms == 100.0) {
      EXPECT_EQ(1u, componentsOf<framework::component::NodeComponent>(*splash)) << "the particle burst";
    }
  }
}

}  // namespace splash_shot_test
