/*
 * Runs the game's options against a real settings file in a temporary folder, then checks their
 * menu flag with and without a message bus. Constructing the options loads the file and destroying
 * them saves it, so most tests keep them in an inner block and read the file through a DataMap
 * afterwards. What is missing, of the wrong type or out of range falls back to the defaults:
 * language 1, developer feedback on, no endpoint. Tests that count warnings about loading start
 * the log capture before they construct the options.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppTestSupport.h"
#include "framework/data/DataMap.h"
#include "framework/MessageDispatcher.h"
#include "framework/messages/Message.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "game/app/Settings.h"

namespace {

using framework::data::DataMap;

class SettingsFile : public testing::Test {
 protected:
  std::string path() const { return m_Folder / "settings.cfg"; }

  // A settings file written the way another program (or an older build) would.
  template <typename T>
  void writeKey(const std::string& key, const T& value) {
    // Opening the map loads what the file already holds, so the save changes this one key and
    // keeps the others.
    DataMap map(path());
    map.set(key, value);
    // A failed ASSERT leaves only this helper; the calling test goes on, already marked as failed.
    ASSERT_TRUE(map.save());
  }

  apptest::TempFolder m_Folder;
};

TEST_F(SettingsFile, MissingFileGivesTheDefaultsAndTheFirstSaveCreatesIt) {
  {
    grelk::Options options(path());
    EXPECT_TRUE(options.getDeveloperFeedback());
    EXPECT_EQ(options.getLanguageChosen(), 1);
    EXPECT_EQ(options.getUploadEndpoint(), "");
    // Loading alone creates nothing; the file appears when the options are destroyed at the end of
    // this block.
    EXPECT_FALSE(std::filesystem::exists(path()));
  }
  DataMap written(path());
  // The fallbacks here differ from the defaults (false for true, 0 for 1), so a key that was not
  // written fails the check instead of passing unnoticed.
  EXPECT_EQ(written.getOr<bool>("DeveloperFeedback", false), true);
  EXPECT_EQ(written.getOr<std::uint32_t>("LanguageChosen", 0), 1u);
  // No endpoint was ever set, so none is written.
  EXPECT_FALSE(written.contains("UploadEndpoint"));
}

TEST_F(SettingsFile, OnlyTheLanguageStoredKeepsTheOtherDefault) {
  writeKey("LanguageChosen", std::uint32_t{2});
  {
    grelk::Options options(path());
    EXPECT_EQ(options.getLanguageChosen(), 2);
    EXPECT_TRUE(options.getDeveloperFeedback());
    EXPECT_TRUE(options.saveSettings());
  }
  DataMap written(path());
  // The loaded file had no such key: a save also writes a default that was never changed.
  EXPECT_TRUE(written.contains("DeveloperFeedback"));
  EXPECT_EQ(written.getOr<std::uint32_t>("LanguageChosen", 0), 2u);
}

// The settings write the language unsigned; reading it back must not fail
// on the run after the first save.
TEST_F(SettingsFile, ChangedSettingsSurviveTheNextRun) {
  {
    grelk::Options options(path());
    EXPECT_TRUE(options.setLanguageChosen(2));
    options.setDeveloperFeedback(false);
    options.setUploadEndpoint("http://127.0.0.1:8080");
  }
  // Starts after the first options have saved and gone, so only the second load can add lines.
  apptest::LogCapture log;
  grelk::Options again(path());
  EXPECT_EQ(again.getLanguageChosen(), 2);
  EXPECT_FALSE(again.getDeveloperFeedback());
  EXPECT_EQ(again.getUploadEndpoint(), "http://127.0.0.1:8080");
  EXPECT_EQ(log.count({"[warn ] "}), 0u);
  EXPECT_EQ(log.count({"[error] "}), 0u);
}

TEST_F(SettingsFile, AKeyOfTheWrongTypeReadsAsMissingWithOneWarning) {
  {
    // Each key the options know is stored with another type: signed for unsigned, text for a bool,
    // a double for text. The signed 2 would be a valid language, yet it is not converted, and the
    // default 1 applies.
    DataMap map(path());
    map.set("LanguageChosen", std::int32_t{2});  // signed, not the stored unsigned
    map.set("DeveloperFeedback", std::string("no"));
    map.set("UploadEndpoint", 5.0);
    // A key the options do not know; it has to come through their save unchanged.
    map.set("SomethingElse", std::int64_t{7});
    ASSERT_TRUE(map.save());
  }
  apptest::LogCapture log;
  {
    grelk::Options options(path());
    EXPECT_EQ(options.getLanguageChosen(), 1);
    EXPECT_TRUE(options.getDeveloperFeedback());
    EXPECT_EQ(options.getUploadEndpoint(), "");
    EXPECT_EQ(log.count({"[warn ] ", "LanguageChosen"}), 1u);
    EXPECT_EQ(log.count({"[warn ] ", "DeveloperFeedback"}), 1u);
    EXPECT_EQ(log.count({"[warn ] ", "UploadEndpoint"}), 1u);
  }
  // The next save writes the keys with their own types and keeps the rest.
  DataMap written(path());
  EXPECT_EQ(written.getOr<std::uint32_t>("LanguageChosen", 0), 1u);
  EXPECT_EQ(written.getOr<bool>("DeveloperFeedback", false), true);
  // The key was in the file already, so the empty endpoint is written, unlike on a first run. The
  // fallback "x" would show if the key were missing.
  EXPECT_EQ(written.getOr<std::string>("UploadEndpoint", "x"), "");
  EXPECT_EQ(written.getOr<std::int64_t>("SomethingElse", 0), 7);
}

TEST_F(SettingsFile, ALanguageTheGameDoesNotHaveIsIgnored) {
  writeKey("LanguageChosen", std::uint32_t{7});
  apptest::LogCapture log;
  grelk::Options options(path());
  EXPECT_EQ(options.getLanguageChosen(), 1);
  // The 7 has the right type but names no language, so it gets a warning and the default. The
  // setter refuses 0 in the same way, by returning false and leaving the value as it was.
  EXPECT_EQ(log.count({"[warn ] ", "LanguageChosen"}), 1u);
  EXPECT_FALSE(options.setLanguageChosen(0));
  EXPECT_EQ(options.getLanguageChosen(), 1);
}

TEST_F(SettingsFile, AFileCutShortIsKeptAsideAndTheDefaultsApply) {
  {
    DataMap map(path());
    map.set("LanguageChosen", std::uint32_t{2});
    map.set("DeveloperFeedback", false);
    ASSERT_TRUE(map.save());
  }
  const std::string whole = apptest::readFile(path());
  // Three lost bytes make the whole file count as damaged: neither the stored language 2 nor the
  // stored false is taken over.
  apptest::writeFile(path(), whole.substr(0, whole.size() - 3));

  apptest::LogCapture log;
  {
    grelk::Options options(path());
    EXPECT_EQ(options.getLanguageChosen(), 1);
    EXPECT_TRUE(options.getDeveloperFeedback());
    // Checked while the options still live, so the copy was made by the load and not by the save
    // at the end.
    EXPECT_TRUE(std::filesystem::exists(path() + ".bad"));
    EXPECT_EQ(apptest::readFile(path() + ".bad"), whole.substr(0, whole.size() - 3));
    EXPECT_GE(log.count({"settings.cfg.bad"}), 1u);
  }
  // The save at the end writes a sound file with the defaults.
  DataMap written(path());
  EXPECT_EQ(written.getLoadResult(), DataMap::LoadResult::Loaded);
  EXPECT_EQ(written.getOr<std::uint32_t>("LanguageChosen", 0), 1u);
}

// A "settings.cfg" kept elsewhere through a symbolic link stays a link:
// saving writes through it to its target.
TEST_F(SettingsFile, ALinkedSettingsFileStaysALink) {
  std::filesystem::create_directories(m_Folder / "kept");
  const std::string target = m_Folder / "kept/my-settings.cfg";
  {
    DataMap map(target);
    map.set("LanguageChosen", std::uint32_t{2});
    ASSERT_TRUE(map.save());
  }
  // A relative target is resolved from the folder the link is in, not from the working directory.
  std::filesystem::create_symlink("kept/my-settings.cfg", path());
  {
    grelk::Options options(path());
    EXPECT_EQ(options.getLanguageChosen(), 2);
    options.setDeveloperFeedback(false);
    EXPECT_TRUE(options.saveSettings());
  }
  // A save that renamed a new file onto this path would replace the link and leave the target with
  // its old values; the checks below would then fail too.
  EXPECT_TRUE(std::filesystem::is_symlink(path()));
  DataMap written(target);
  EXPECT_EQ(written.getOr<std::uint32_t>("LanguageChosen", 0), 2u);
  EXPECT_FALSE(written.getOr<bool>("DeveloperFeedback", true));
}

TEST_F(SettingsFile, AFailedSaveSaysSo) {
  const std::string nowhere = m_Folder / "no-such-folder/settings.cfg";
  grelk::Options options(nowhere);
  // Starts after the load, so the error counted below comes from the save. The options try once
  // more when destroyed, but by then the checks are done.
  apptest::LogCapture log;
  EXPECT_FALSE(options.saveSettings());
  EXPECT_GE(log.count({"[error] ", "settings"}), 1u);
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST(InMenu, FollowsLeaveAndEnterGame) {
  apptest::TempFolder folder;
  grelk::Options options(folder / "settings.cfg");
  EXPECT_FALSE(options.isInMenu());
  // Entering without having left first changes nothing.
  options.onEnterGame();
  EXPECT_FALSE(options.isInMenu());
  options.onLeaveGame();
  EXPECT_TRUE(options.isInMenu());
  options.onEnterGame();
  EXPECT_FALSE(options.isInMenu());
}

TEST(InMenu, FollowsMessages217And216OnTheBusWhileTheOptionsLive) {
  using Leave = framework::messages::LeavePlayMessage;
  using Enter = framework::messages::ResumePlayMessage;
  apptest::TempFolder folder;
  // Declared outside the block so that it outlives the options and can still send once they are
  // gone.
  framework::MessageDispatcher bus;
  {
    grelk::Options options(folder / "settings.cfg");
    // Sets the flag first; otherwise the check after registering could not tell a reset from a
    // flag that was never set.
    options.onLeaveGame();
    options.registerHandlers(bus);
    EXPECT_FALSE(options.isInMenu());  // registering starts out of the menu
    bus.send(Enter());
    EXPECT_FALSE(options.isInMenu());
    bus.send(Leave());
    EXPECT_TRUE(options.isInMenu());
    bus.send(Enter());
    EXPECT_FALSE(options.isInMenu());
  }
  // The options are gone: their subscriptions went with them, so these
  // sends reach nothing (a handler left behind would touch freed memory,
  // which the address-sanitizer run reports).
  int reached = 0;
  // Shows that the bus still delivers after the options are gone. It listens for Leave only, so
  // the two sends below count as one.
  auto counter = bus.connect<Leave>([&reached](const Leave&) { ++reached; });
  bus.send(Leave());
  bus.send(Enter());
  EXPECT_EQ(reached, 1);
  counter.disconnect();
}

}  // namespace
