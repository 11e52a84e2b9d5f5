// The window base: the mouse mode and cursor place on show and hide, the
// input mapper's per-frame step only while shown, the widgets built before
// the window enters the Processing, and the widget-making operations.
#include <gtest/gtest.h>

#include "framework/input/InputMapper.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "game/assets/AssetNames.h"
#include "gui/GuiFixture.h"

namespace {

using grelk::gui::GuiData;
using guitest::GuiFixture;

// Counts its per-frame steps instead of mapping input, which lets a test tell whether the window
// ran its mapper. The counter is atomic so that it may be stepped and read on different threads.
class CountingMapper : public framework::input::InputMapper {
 public:
  using InputMapper::InputMapper;
  // Detaching here happens while the object is still a whole CountingMapper; in the base
  // destructor the override of update() would no longer be in effect.
  ~CountingMapper() override { detach(); }
  void update() override { ++updates; }
  std::atomic<int> updates{0};
};

class MappedWindow : public guitest::ProbeWindow {
 public:
  using ProbeWindow::ProbeWindow;
  std::shared_ptr<CountingMapper> mapper;
  std::atomic<int> frames{0};

 protected:
  // The base build runs first so that the probe's own widgets and counters stay valid, then the
  // counting mapper is set as the window's input mapper. It needs the window's processing and
  // worker, so both must be set before build() is called.
  void build() override {
    ProbeWindow::build();
    mapper = std::make_shared<CountingMapper>(getProcessing(), getWorker());
    setInputMapper(mapper);
  }
  // Counted apart from the mapper's updates, since a hidden window still gets its frames while its
  // mapper rests.
  void onFrame() override { ++frames; }
};

class GuiWindowBase : public GuiFixture {};

TEST_F(GuiWindowBase, AWindowNeverHiddenBringsTheCursorToTheCentre) {
  makeGui({8});
  command(GuiData::kShow, 8);
  ASSERT_FALSE(cursorMoves().empty());
  // Half of 1280 by 720. The window has no remembered cursor place yet, so the centre is used.
  EXPECT_EQ(cursorMoves().back(), std::make_pair(640, 360));
  EXPECT_EQ(cursorModes().back(), std::make_pair(true, false));
  EXPECT_EQ(mouseMode(), std::make_pair(true, false));
}

TEST_F(GuiWindowBase, ScreenResizeTellsTheToolkitTheNewSize) {
  makeGui({8});
  processing->send(framework::messages::ScreenResizeMessage(framework::messages::ScreenSize{800, 600, 0, 0}));
  settle();
  CEGUI::Sizef size;
  onGui([&] { size = CEGUI::System::getSingleton().getRenderer()->getDisplaySize(); });
  EXPECT_EQ(size, CEGUI::Sizef(800.0f, 600.0f));
  // The cursor reaches the far corner of the new display, and no further.
  CEGUI::Vector2f at;
  onGui([&] {
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    // The point lies outside 800 by 600 on both axes, so each coordinate has to be clamped: 1000
    // to 799 and 700 to 599.
    context.injectMousePosition(1000.0f, 700.0f);
    at = context.getMouseCursor().getPosition();
  });
  EXPECT_EQ(at, CEGUI::Vector2f(799.0f, 599.0f));  // the last pixel
  // A window made afterwards centres the cursor on the new display.
  auto window = makeWindow<guitest::ProbeWindow>(9);
  onGui([&] { gui->addWindow(window); });
  command(GuiData::kShow, 9);
  // 800 / 2 and 600 / 2: the centre comes from the size sent in the resize message, not from the
  // one the GUI started with.
  EXPECT_EQ(cursorMoves().back(), std::make_pair(400, 300));
}

TEST_F(GuiWindowBase, ShowingAgainPutsTheCursorWhereItWasWhenHidden) {
  makeGui({8, 9});
  command(GuiData::kShow, 8);
  onGui([] { CEGUI::System::getSingleton().getDefaultGUIContext().injectMousePosition(123.0f, 45.0f); });
  command(GuiData::kShow, 9);  // hides 8 where the cursor is now
  // Moves the cursor away while window 8 is hidden, so that 123, 45 can come only from the place
  // window 8 remembered. Hiding window 9 afterwards must not overwrite that place with 300, 200.
  onGui([] { CEGUI::System::getSingleton().getDefaultGUIContext().injectMousePosition(300.0f, 200.0f); });
  command(GuiData::kShow, 8);
  EXPECT_EQ(cursorMoves().back(), std::make_pair(123, 45));
}

TEST_F(GuiWindowBase, HidingHandsTheMouseBackToLookingAround) {
  makeGui({8});
  command(GuiData::kShow, 8);
  command(GuiData::kHide, 8);
  ASSERT_FALSE(cursorModes().empty());
  // The reverse of the pair a shown menu sets, which is (true, false).
  EXPECT_EQ(cursorModes().back(), std::make_pair(false, true));
  EXPECT_EQ(mouseMode(), std::make_pair(false, true));
  // The game's head-up display, the inventory window, is what is drawn.
  bool hudDrawn = false;
  onGui([&] {
    // Both roots are read and compared on the GUI worker; only the resulting bool leaves it.
    hudDrawn = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow() == gui->getWindow(2)->getRootWindow();
  });
  EXPECT_TRUE(hudDrawn);
}

TEST_F(GuiWindowBase, TheMapperRunsOnlyWhileShownButEveryFrameReachesTheWindow) {
  makeGui();
  auto window = makeWindow<MappedWindow>(9);
  gui->addWindow(window);
  // The registry may list the window a little after addWindow returns, and the show command
  // further down needs it listed.
  ASSERT_TRUE(testsupport::waitFor([&] { return gui->getWindow(9) == window; }));
  ASSERT_EQ(window->getInputMapper(), window->mapper);
  EXPECT_FALSE(window->mapper->isEnabled());
  // Frames are stepped by hand, and the exact counts hold only while nothing else steps this
  // window. Hidden, it gives 0 mapper updates and 1 frame; after the step while shown, 1 and 2.
  window->update();
  EXPECT_EQ(window->mapper->updates.load(), 0);
  EXPECT_EQ(window->frames.load(), 1);
  command(GuiData::kShow, 9);
  ASSERT_TRUE(testsupport::waitFor([&] { return window->mapper->isEnabled(); }));
  window->update();
  EXPECT_EQ(window->mapper->updates.load(), 1);
  EXPECT_EQ(window->frames.load(), 2);
  command(GuiData::kHide, 9);
  EXPECT_FALSE(window->mapper->isEnabled());
}

TEST_F(GuiWindowBase, AddedFromAnotherThreadTheWindowIsBuiltWhenAddWindowReturns) {
  makeGui();
  auto window = makeWindow<guitest::ProbeWindow>(11);
  gui->addWindow(window);  // the test's thread, not the GUI worker
  // Checked without waiting: addWindow must not return to a foreign thread before the GUI worker
  // has finished the build.
  EXPECT_EQ(window->builds.load(), 1);
  EXPECT_TRUE(window->builtOnGui.load());
  // Its default mapper starts muted.
  ASSERT_NE(window->getInputMapper(), nullptr);
  EXPECT_FALSE(window->getInputMapper()->isEnabled());
}

TEST_F(GuiWindowBase, WidgetOperationsUseTheSkinAndTheirFormatting) {
  makeGui();
  auto window = makeWindow<guitest::ProbeWindow>(10);
  gui->addWindow(window);
  onGui([&] {
    // The flag picks the look: false gives the plain Vanilla type, true the game's own skin. Both
    // start aligned to the top, which makes the later change by setCentred visible.
    CEGUI::Window* plain = window->createStaticText(false);
    EXPECT_EQ(std::string(plain->getType().c_str()), "Vanilla/StaticText");
    EXPECT_EQ(std::string(plain->getProperty("VertFormatting").c_str()), "TopAligned");
    CEGUI::Window* skinned = window->createStaticText(true);
    EXPECT_EQ(std::string(skinned->getType().c_str()), grelk::assets::guiSkin + "/StaticText");
    EXPECT_EQ(std::string(skinned->getProperty("VertFormatting").c_str()), "TopAligned");
    grelk::gui::GuiWindow::setCentred(skinned);
    EXPECT_EQ(std::string(skinned->getProperty("HorzFormatting").c_str()), "CentreAligned");
    EXPECT_EQ(std::string(skinned->getProperty("VertFormatting").c_str()), "CentreAligned");
    EXPECT_EQ(std::string(window->createButton()->getType().c_str()), grelk::assets::guiSkin + "/Button");

    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    const std::string file = grelk::assets::iconNone;
    // A window of the GUI may have loaded this icon already, so the expected growth depends on it:
    // one new image if it was unknown, none if it was known. Either way the second createImage has
    // to reuse the image, which is registered under its file name.
    const bool knownBefore = images.isDefined(file);
    const auto countBefore = images.getImageCount();
    CEGUI::Window* first = window->createImage(file);
    CEGUI::Window* second = window->createImage(file);
    EXPECT_TRUE(images.isDefined(file));
    EXPECT_EQ(images.getImageCount(), countBefore + (knownBefore ? 0 : 1));
    EXPECT_EQ(std::string(second->getProperty("Image").c_str()), file);
    CEGUI::WindowManager& manager = CEGUI::WindowManager::getSingleton();
    for (CEGUI::Window* made : {plain, skinned, first, second}) manager.destroyWindow(made);
  });
}

}  // namespace
