// A tool's handlers on several threads at once (the window thread's mouse,
// "Keys" with the forwarded actions, the inventory's placing and storing):
// one interval lets one action through, one body is made.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/PhysicsComponent.h"
#include "game/entities/SceneType.h"
#include "tests/weapons/tools/ToolTestSupport.h"

namespace weapon_tool_threads_test {

using namespace toolstest;

// The tests let several threads send to the same tools while the program clock stands still, then
// run a frame and count what came through. Since the time never moves during the rush, a second
// effect could only come from two handlers passing the same check together.
class ToolThreads : public ToolFixture {
 protected:
  template <class Work>
  void onThreads(int count, Work work) {
    std::vector<std::thread> threads;
    // The number is copied because t changes as the loop goes on; work can be shared by reference
    // because all threads are joined before this returns.
    for (int t = 0; t < count; ++t) threads.emplace_back([&work, t] { work(t); });
    for (auto& thread : threads) thread.join();
  }
};

TEST_F(ToolThreads, ManyActionsInOneIntervalPassOnce) {
  const auto gun = addTool(&grelk::createBombGunTool);
  const auto drill = addTool(&grelk::createDrillTool);
  // Past both the gun's 250 ms and the drill's 100 ms, so each has exactly one action due among
  // its 150 messages.
  atMilliseconds(300);
  onThreads(6, [&](int t) {
    for (int i = 0; i < 50; ++i) {
      if (t % 2) {
        processing->send(fm::MouseMessage(0, 0, 0, 0, 0.0, true, false, false));
      } else {
        drill->sendMessage(fm::ToolSecondActionMessage());
      }
    }
  });
  frame();
  EXPECT_EQ(1, countOfType(grelk::CORN));
  EXPECT_EQ(1, edits->atAim.load());
  EXPECT_EQ(clock.now(), gun->getLastUseTime()) << "the one shot was at the time it passed";
}

TEST_F(ToolThreads, PlacingsAndStoringsAtOnceMakeOneBody) {
  const auto axe = addTool(&grelk::createAxeTool);
  onThreads(4, [&](int t) {
    for (int i = 0; i < 25; ++i) {
      // Thread 3 stores while threads 0 to 2 place, 75 placings against 25 storings.
      if (t == 3) {
        axe->sendMessage(grelk::TakenIntoInventoryMessage());
      } else {
        axe->sendMessage(fm::LetGoAtMessage(Vector4d(t, 1.0, i, 0.0)));
      }
    }
  });
  frame();
  int bodies = 0;
  for (const auto& c : axe->getComponents())
    if (dynamic_cast<framework::component::PhysicsComponent*>(c.get())) ++bodies;
  EXPECT_EQ(1, bodies);
  EXPECT_EQ(1u, log.count<fm::PlaceBodyMessage>("tool")) << "only the first placing moves the new body";
}

}  // namespace weapon_tool_threads_test
