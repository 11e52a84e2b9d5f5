// The options window in the real game window: a frame's screenshot shows
// its widgets over the scene, where the frame before it was opened showed
// only the clear colour.
#include <gtest/gtest.h>

#include "framework/messages/catalogue/GuiMessages.h"
#include "game/gui/WindowTypes.h"
#include "gui/GlMenuFixture.h"

namespace {

using MenusInTheWindow = guitest::GlMenuFixture;

TEST_F(MenusInTheWindow, TheOptionsWindowIsDrawnOverTheFrame) {
  ASSERT_NE(environment->made, nullptr);
  ASSERT_NE(environment->made->getRenderer(), nullptr) << "the toolkit runs on the engine's own renderer";
  ASSERT_TRUE(testsupport::waitFor([&] { return environment->made->getWindow(grelk::gui::kOptionsMenu) != nullptr; }));
  closeStartMenu();
  const double before = drawnShare();
  EXPECT_LT(before, 0.01);

  processing->send(grelk::gui::GuiMessage(grelk::gui::GuiData::kShow, grelk::gui::kOptionsMenu));
  ASSERT_TRUE(testsupport::waitFor([&] { return environment->made->getWindow(grelk::gui::kOptionsMenu)->isVisible(); }));
  const double after = drawnShare();
  // The backdrop panel covers most of the middle, with the toggle, the list
  // and Back on it.
  EXPECT_GT(after, 0.5);
}

}  // namespace
