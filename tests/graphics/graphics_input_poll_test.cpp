// Each frame polls the window's input one of two ways: held keys and mouse
// look while the window has the focus, the release of held keys while it
// has not (a window without the focus hears no key releases).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "GraphicsFixture.h"

namespace {

class CountingInput : public grelk::GraphicsInput {
 public:
  void sendHeldKeys() override { held.fetch_add(1); }
  void updateMouseLook() override { look.fetch_add(1); }
  void windowInactive() override { inactive.fetch_add(1); }
  std::atomic<int> held{0};
  std::atomic<int> look{0};
  std::atomic<int> inactive{0};
};

class GraphicsInputPoll : public tarvok_test::GraphicsFixture {};

TEST_F(GraphicsInputPoll, EachFramePollsTheInputAsTheWindowsFocusSays) {
  auto input = std::make_shared<CountingInput>();
  environment->input = input;
  ASSERT_TRUE(graphics->runInit());
  ASSERT_TRUE(graphics->runStart());
  ASSERT_EQ(graphics->getInput(), input);
  constexpr int kFrames = 3;
  bool active = false;
  int held = 0;
  int look = 0;
  int inactive = 0;
  onWorld([&] {
    // Start may have drawn and polled already: only these frames count. No
    // window here changes its focus between them.
    held = input->held.load();
    look = input->look.load();
    inactive = input->inactive.load();
    active = graphics->isWindowActive();
    for (int frame = 0; frame < kFrames; ++frame) graphics->frame();
  });
  EXPECT_EQ(input->held.load() - held, active ? kFrames : 0);
  EXPECT_EQ(input->look.load() - look, active ? kFrames : 0);
  EXPECT_EQ(input->inactive.load() - inactive, active ? 0 : kFrames);
}

}  // namespace
