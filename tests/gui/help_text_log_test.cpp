// The hint log: every hint of the run is kept from the window's start, shown
// or not, each after the time it came, entries separated by "-----" lines
// and without one before the first; hints sent on other threads change the
// box only on the GUI worker; Back opens the start menu.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

#include "game/gui/HelpTextLog.h"
#include "game/messages/HelpTextMessage.h"
#include "gui/GuiFixture.h"
#include "gui/MenuTestSupport.h"

namespace {

using grelk::gui::GuiData;
using guitest::GuiFixture;

class HelpTextLogTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    makeGui();
    log = std::dynamic_pointer_cast<grelk::gui::HelpTextLog>(gui->getWindow(grelk::gui::kHelpTextLog));
    ASSERT_NE(log, nullptr);
  }
  void hint(std::int32_t key, const std::string& utf8) {
    processing->send(framework::messages::ShowHintMessage(key, utf8));
  }
  std::string text() {
    std::string text;
    onGui([&] { text = log->getHintBox()->getText().c_str(); });
    return text;
  }
  // The box's text as lines (the box ends its text with a line break).
  std::vector<std::string> lines() {
    std::vector<std::string> result;
    std::istringstream in(text());
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }
  // "YYYY-Mon-DD hh:mm:ss <text>"
  static bool isEntry(const std::string& line, const std::string& text) {
    static const std::regex time("^\\d{4}-[A-Z][a-z]{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} ");
    std::smatch match;
    return std::regex_search(line, match, time) && line.substr(static_cast<std::size_t>(match.length())) == text;
  }

  std::shared_ptr<grelk::gui::HelpTextLog> log;
};

TEST_F(HelpTextLogTest, HintsWhileClosedAreThereWhenOpenedOldestFirst) {
  // The box starts with nothing but the line break it always ends with.
  EXPECT_EQ(text().find_first_not_of('\n'), std::string::npos);
  ASSERT_FALSE(log->isVisible());
  const std::vector<std::string> hints = {"Press F to fly", "Полетели!", "Plant trees"};
  for (std::size_t i = 0; i < hints.size(); ++i) hint(static_cast<std::int32_t>(27 + i), hints[i]);
  settle();
  command(GuiData::kShow, grelk::gui::kHelpTextLog);
  ASSERT_TRUE(log->isVisible());
  const std::vector<std::string> shown = lines();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_TRUE(isEntry(shown[0], hints[0])) << shown[0];
  EXPECT_EQ(shown[1], grelk::gui::HelpTextLog::kSeparator);
  EXPECT_TRUE(isEntry(shown[2], hints[1])) << shown[2];
  EXPECT_EQ(shown[3], grelk::gui::HelpTextLog::kSeparator);
  EXPECT_TRUE(isEntry(shown[4], hints[2])) << shown[4];
}

TEST_F(HelpTextLogTest, HintsFromOtherThreadsChangeTheBoxOnlyOnTheGuiWorker) {
  guitest::EventThreads changes;
  onGui([&] { changes.watch(log->getHintBox(), CEGUI::Window::EventTextChanged, guiWorker); });
  // The player's hints come from "ProcessingWorker"; one from a thread of its own too.
  processing->getWorker()->post([this] { hint(33, "from the processing"); });
  std::thread sender([this] { hint(31, "from a thread"); });
  sender.join();
  ASSERT_TRUE(testsupport::waitFor([&] { return lines().size() == 3u; }));
  const std::vector<std::string> shown = lines();
  EXPECT_EQ(shown[1], grelk::gui::HelpTextLog::kSeparator);
  EXPECT_TRUE(isEntry(shown[0], "from the processing") || isEntry(shown[0], "from a thread")) << shown[0];
  EXPECT_TRUE(isEntry(shown[2], "from the processing") || isEntry(shown[2], "from a thread")) << shown[2];
  EXPECT_NE(shown[0], shown[2]);
  EXPECT_GE(changes.fired.load(), 2);
  EXPECT_EQ(changes.offGui.load(), 0);
}

TEST_F(HelpTextLogTest, BackOpensTheStartMenuAndFollowsTheLanguage) {
  command(GuiData::kShow, grelk::gui::kHelpTextLog);
  CEGUI::Window* back = nullptr;
  onGui([&] { back = log->getBackButton(); });
  EXPECT_GT(guitest::clickOnGui(*guiWorker, back), 0u);
  EXPECT_EQ(commands().back(), std::make_pair(GuiData::kShow, std::int32_t{grelk::gui::kStartMenu}));
  onGui([&] {
    EXPECT_EQ(std::string(back->getText().c_str()), "Back");
    grelk::setLanguage(grelk::kLanguageRussianText);
    EXPECT_EQ(std::string(back->getText().c_str()), std::string(grelk::getText(grelk::TEXT_BACK).c_str()));
    grelk::setLanguage(grelk::kLanguageEnglishText);
  });
}

}  // namespace
