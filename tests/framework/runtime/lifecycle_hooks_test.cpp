/*
 * Pins down how the stage number of a LifecycleHooks object moves and when its hooks run. Hooks
 * note what they see from inside a run, and the tests compare those notes with the expected order
 * and stages. Further cases add hooks after their stage has passed or during a run, and let an
 * empty hook break a run off.
 */
#include <gtest/gtest.h>

#include <boost/function.hpp>
#include <string>
#include <vector>

#include "framework/LifecycleHooks.h"

namespace {

using framework::LifecycleHooks;

TEST(LifecycleHooks, StagesChangeAroundTheirHooksAsDocumented) {
  LifecycleHooks hooks;
  std::vector<int> stageSeen;
  hooks.addInitHook([&] { stageSeen.push_back(hooks.getStage()); });
  hooks.addStartHook([&] { stageSeen.push_back(hooks.getStage()); });
  hooks.addStopHook([&] { stageSeen.push_back(hooks.getStage()); });
  hooks.addDestroyHook([&] { stageSeen.push_back(hooks.getStage()); });
  EXPECT_EQ(hooks.getStage(), 0);
  hooks.runInit();
  EXPECT_TRUE(hooks.isInitialised());
  hooks.runStart();
  EXPECT_TRUE(hooks.isStarted());
  hooks.runStop();
  EXPECT_EQ(hooks.getStage(), 3);
  hooks.runDestroy();
  // init sees 1; start still sees 1 (not yet started); stop 3; destroy 4.
  EXPECT_EQ(stageSeen, (std::vector<int>{1, 1, 3, 4}));
  EXPECT_FALSE(hooks.isInitialised());
  EXPECT_FALSE(hooks.isStarted());
  // Neither after 0 nor as far as 1: destroy puts the stage back to 0, as it was after
  // construction.
  EXPECT_FALSE(hooks.isStageAfter(0));
  EXPECT_TRUE(hooks.isStageBefore(1));
}

TEST(LifecycleHooks, LateHooksRunAtOnceOnlyPastTheirStage) {
  struct Case {
    const char* name;
    int runs;  // how many run operations happen before the additions
    int initHookRuns;
    int startHookRuns;
  };
  // After runInit alone a late init hook is only stored. It runs at once from runStart on, and a
  // late start hook only from runStop on.
  const Case cases[] = {
      {"constructed", 0, 0, 0},
      {"initialised", 1, 0, 0},
      {"started", 2, 1, 0},
      {"stopping", 3, 1, 1},
  };
  for (const Case& c : cases) {
    LifecycleHooks hooks;
    if (c.runs >= 1) hooks.runInit();
    if (c.runs >= 2) hooks.runStart();
    if (c.runs >= 3) hooks.runStop();
    int initRuns = 0;
    int startRuns = 0;
    hooks.addInitHook([&] { ++initRuns; });
    hooks.addStartHook([&] { ++startRuns; });
    EXPECT_EQ(initRuns, c.initHookRuns) << c.name;
    EXPECT_EQ(startRuns, c.startHookRuns) << c.name;
  }
}

TEST(LifecycleHooks, HooksRunInOrderAgainOnEveryRunAndReachHooksAddedMeanwhile) {
  LifecycleHooks hooks;
  std::string trace;
  hooks.addInitHook([&] {
    trace += "a";
    // Stage 1 now: appended, and reached by this very run.
    hooks.addInitHook([&] { trace += "c"; });
  });
  hooks.addInitHook([&] { trace += "b"; });
  hooks.runInit();
  EXPECT_EQ(trace, "abc");
  trace.clear();
  hooks.runInit();  // every hook again, and the first adds one more
  // The first run left the hooks a, b, c. This one calls a, which appends another c, then b and
  // both c hooks.
  EXPECT_EQ(trace, "abcc");
}

TEST(LifecycleHooks, AnEmptyHookThrowsAndStopsTheRun) {
  LifecycleHooks hooks;
  int after = 0;
  hooks.addStartHook(boost::function<void()>());
  hooks.addStartHook([&] { ++after; });
  hooks.runInit();
  EXPECT_THROW(hooks.runStart(), boost::bad_function_call);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(hooks.isStarted());
}

}  // namespace
