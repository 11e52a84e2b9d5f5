// Window type 1: built at start-up with its "Birds" frame, text and button,
// but never drawn by building it; start-up still opens the start menu; its
// button answers no click and its texts follow the language.
#include <gtest/gtest.h>

#include "game/gui/GameMenu.h"
#include "gui/GuiFixture.h"
#include "gui/MenuTestSupport.h"

namespace {

using guitest::GuiFixture;

TEST_F(GuiFixture, TheGameMenuIsBuiltWithItsTextsAndNothingToClick) {
  makeGui({grelk::gui::kStartMenu});
  const auto menu = std::dynamic_pointer_cast<grelk::gui::GameMenu>(gui->getWindow(grelk::gui::kGameMenu));
  ASSERT_NE(menu, nullptr);
  // Built, but not drawn: only the GUI's switching puts a window on screen.
  EXPECT_NE(displayedWindow(), grelk::gui::kGameMenu);
  gui->hideAllWindows();
  settle();
  EXPECT_EQ(displayedWindow(), grelk::gui::kStartMenu);
  EXPECT_FALSE(menu->isVisible());

  CEGUI::Window* add = nullptr;
  onGui([&] {
    CEGUI::Window* frame = menu->getFrame();
    EXPECT_EQ(frame->getType(), "GlossySerpentFHD/FrameWindow");
    EXPECT_EQ(frame->getParent(), menu->getRootWindow());
    EXPECT_FLOAT_EQ(frame->getPosition().d_x.d_scale, 0.53f);
    EXPECT_FLOAT_EQ(frame->getSize().d_height.d_scale, 0.94f);
    EXPECT_EQ(menu->getColumnText()->getParent(), frame);
    EXPECT_EQ(menu->getColumnText()->getProperty("VertFormatting"), "TopAligned");
    add = menu->getAddButton();
    EXPECT_EQ(add->getParent(), menu->getColumnText());
    struct Shown {
      int language;
      const char* frame;
      const char* column;
      const char* add;
    };
    for (const Shown& shown : {Shown{grelk::kLanguageRussianText, "Птицы", "Управление колонной", "Внести"},
                               Shown{grelk::kLanguageEnglishText, "Birds", "Column Control", "Add"}}) {
      grelk::setLanguage(shown.language);
      EXPECT_EQ(std::string(frame->getText().c_str()), shown.frame);
      EXPECT_EQ(std::string(menu->getColumnText()->getText().c_str()), shown.column);
      EXPECT_EQ(std::string(add->getText().c_str()), shown.add);
    }
  });
  const std::size_t before = commands().size();
  EXPECT_EQ(guitest::clickOnGui(*guiWorker, add), 0u);
  settle();
  EXPECT_EQ(commands().size(), before);
}

}  // namespace
