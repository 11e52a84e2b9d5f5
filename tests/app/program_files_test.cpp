// The real program and the files of its run folder: a folder it cannot
// write is said on the terminal, and temporary files of a save that was
// cut off are gone at the next start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/StartUpTestSupport.h"
#include "tests/support/ProcessIds.h"

namespace {

using namespace startuptest;

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

// A game whose run folder refuses every write (read-only) cannot log and
// cannot save: it says both on standard error, once each, with the folder.
TEST(ProgramFiles, AFolderThatCannotBeWrittenIsSaidOnTheTerminalOnce) {
  ProgramRun run;
  run.setVariable("TARVOK_VIDEO_DRIVER", "null");
  // Root writes into read-only folders unless it gives up that right.
  if (::geteuid() == 0) {
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/setpriv"));
    run.setLauncher({"/usr/bin/setpriv", "--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search", "--"});
  }
  ASSERT_EQ(0, ::chmod(run.folder().c_str(), 0555));
  // Writable again before the folder is removed, however the test ends.
  struct Restore {
    const std::string& folder;
    ~Restore() { ::chmod(folder.c_str(), 0755); }
  } restore{run.folder()};
  run.start({});
  const std::string folderName = std::filesystem::canonical(run.folder()).string();
  EXPECT_TRUE(run.waitForErrorOutput("cannot write the log \"grelk.log\" in the folder " + folderName))
      << run.errorOutput();
  // Exit signals are held until the game waits for them, so this one ends
  // the game whenever it arrives.
  run.signal(SIGTERM);
  EXPECT_EQ(0, run.waitForExit()) << run.errorOutput();

  const std::string terminal = run.errorOutput();
  EXPECT_EQ(1u, occurrences(terminal, "tarvok: cannot write the log")) << terminal;
  EXPECT_EQ(1u, occurrences(terminal, "tarvok: cannot save in the folder " + folderName)) << terminal;
  EXPECT_FALSE(std::filesystem::exists(run.file("settings.cfg")));
  EXPECT_FALSE(std::filesystem::exists(run.file("grelk.log")));
}

// A save killed mid-write leaves its temporary file; the next start of the
// game removes it (and says so), and leaves everything else.
TEST(ProgramFiles, TemporariesLeftByAKilledSaveGoAtTheNextStart) {
  ProgramRun run;
  run.setVariable("TARVOK_VIDEO_DRIVER", "null");
  const std::string ended = std::to_string(testsupport::processIdOfNoProcess());
  const std::string leftovers[] = {"settings.cfg.tmp." + ended + ".0", "gamedata.dat.tmp." + ended + ".3"};
  for (const std::string& name : leftovers) apptest::writeFile(run.file(name), "half");
  apptest::writeFile(run.file("notes.tmp"), "mine");

  run.start({});
  ASSERT_TRUE(run.waitForLogLine(kBuilt));
  run.signal(SIGTERM);
  EXPECT_EQ(0, run.waitForExit()) << run.errorOutput();
  for (const std::string& name : leftovers) {
    EXPECT_FALSE(std::filesystem::exists(run.file(name))) << name;
    EXPECT_GE(run.positionsOf({"[info ] Removed ./" + name})[0], 0) << name;
  }
  EXPECT_EQ("mine", apptest::readFile(run.file("notes.tmp")));
}

}  // namespace
