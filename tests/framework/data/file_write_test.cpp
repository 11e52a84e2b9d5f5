#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

#include "TestFiles.h"
#include "framework/data/Buffer.h"
#include "framework/data/FileWrite.h"
#include "framework/data/Packet.h"
#include "framework/platform/TerminalNotice.h"
#include "tests/support/ProcessIds.h"

using datatest::FileSizeLimit;
using datatest::folderListing;
using datatest::LogCatcher;
using datatest::readFile;
using datatest::writeFile;
using framework::data::Buffer;

namespace {

using BufferFiles = datatest::TempFolder;

std::shared_ptr<Buffer> bufferOf(const std::string& text) {
  return std::make_shared<Buffer>(text.size(), text.data());
}

TEST_F(BufferFiles, WriteReplacesTheFileAndReadGivesItBack) {
  writeFile(path("f"), "older and longer contents");
  ASSERT_TRUE(bufferOf("new")->writeToFile(path("f")));
  EXPECT_EQ("new", readFile(path("f")));
  EXPECT_EQ((std::vector<std::string>{"f"}), folderListing(folder()));

  const auto back = Buffer::readFromFile(path("f"));
  ASSERT_TRUE(back);
  EXPECT_EQ(std::string("new"), std::string(back->bytes().begin(), back->bytes().end()));
}

TEST_F(BufferFiles, WriteGoesThroughANewFileNotIntoTheOldOne) {
  // A hard link to the old file keeps the old bytes: the new contents went to
  // a new file that was renamed into place, so a crash during the write could
  // not have left a half-written file under the name.
  writeFile(path("f"), "old");
  ASSERT_EQ(0, ::link(path("f").c_str(), path("link").c_str()));
  ::chmod(path("f").c_str(), 0640);
  ASSERT_TRUE(bufferOf("new")->writeToFile(path("f")));
  EXPECT_EQ("new", readFile(path("f")));
  EXPECT_EQ("old", readFile(path("link")));
  struct stat info {};
  ASSERT_EQ(0, ::stat(path("f").c_str(), &info));
  EXPECT_EQ(0640u, info.st_mode & 0777u);
}

TEST_F(BufferFiles, EmptyBufferLeavesFilesAlone) {
  EXPECT_TRUE(Buffer().writeToFile(path("none")));
  EXPECT_TRUE(folderListing(folder()).empty());
  writeFile(path("kept"), "kept");
  EXPECT_TRUE(Buffer().writeToFile(path("kept")));
  EXPECT_EQ("kept", readFile(path("kept")));
}

TEST_F(BufferFiles, FailedWritesReportAndKeepTheOldFile) {
  writeFile(path("f"), "old contents");
  struct Case {
    const char* what;
    std::string target;
  };
  const Case cases[] = {
      {"missing folder", path("no/such/folder/f")},
      {"target is a folder", folder()},
      {"no name", ""},
  };
  for (const Case& c : cases) {
    LogCatcher log;
    EXPECT_FALSE(bufferOf("data")->writeToFile(c.target)) << c.what;
    EXPECT_TRUE(log.contains("[error] ")) << c.what;
  }
  {
    // The disk fills up part of the way through.
    const std::string big(64 * 1024, 'x');
    LogCatcher log;
    bool written = true;
    {
      FileSizeLimit limit(1024);
      written = bufferOf(big)->writeToFile(path("f"));
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(log.contains("[error] Error writing file " + path("f")));
  }
  EXPECT_EQ("old contents", readFile(path("f")));
  EXPECT_EQ((std::vector<std::string>{"f"}), folderListing(folder())) << "no temporary left";
}

TEST_F(BufferFiles, ReadGivesNullForWhatIsNotAReadableFile) {
  EXPECT_FALSE(Buffer::readFromFile(path("missing")));
  EXPECT_FALSE(Buffer::readFromFile(folder()));
  writeFile(path("empty"), "");
  const auto empty = Buffer::readFromFile(path("empty"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST_F(BufferFiles, PacketsReadWholeFilesWithTheDataMapId) {
  EXPECT_FALSE(framework::data::readPacketFromFile(path("missing")));
  writeFile(path("empty"), "");
  const auto empty = framework::data::readPacketFromFile(path("empty"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(182, empty->getId());
  EXPECT_TRUE(empty->getBuffer()->empty());

  framework::data::Packet packet(7, bufferOf("abc"));
  ASSERT_TRUE(packet.writeToFile(path("p")));
  const auto back = framework::data::readPacketFromFile(path("p"));
  ASSERT_TRUE(back);
  EXPECT_EQ(182, back->getId());
  EXPECT_EQ("abc", readFile(path("p")));
}

TEST_F(BufferFiles, ConcurrentWritersNeverMixTheirBytes) {
  // Two writers replacing the same file at once: the result is one of the
  // two whole contents, and no temporary file is left over.
  const std::string a(100000, 'a'), b(100000, 'b');
  std::thread first([&] {
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(framework::data::writeFileAtomically(path("f"), a.data(), a.size(), false));
  });
  std::thread second([&] {
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(framework::data::writeFileAtomically(path("f"), b.data(), b.size(), false));
  });
  first.join();
  second.join();
  const std::string result = readFile(path("f"));
  EXPECT_TRUE(result == a || result == b);
  EXPECT_EQ((std::vector<std::string>{"f"}), folderListing(folder()));
}

// A file that is a symbolic link (a settings file kept elsewhere) stays a
// link: the write replaces its target, beside which the temporary lies.
TEST_F(BufferFiles, ALinkStaysALinkAndItsTargetIsReplaced) {
  std::filesystem::create_directories(path("elsewhere"));
  writeFile(path("elsewhere/target"), "old");
  struct Case {
    const char* what;
    std::string linkTarget;
  };
  for (const Case& c : {Case{"absolute link", path("elsewhere/target")}, Case{"relative link", "elsewhere/target"},
                        Case{"link to a link", "second"}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path("second"));
    std::filesystem::create_symlink("elsewhere/target", path("second"));
    std::filesystem::remove(path("link"));
    std::filesystem::create_symlink(c.linkTarget, path("link"));
    const std::string text = std::string("new through ") + c.what;
    ASSERT_TRUE(bufferOf(text)->writeToFile(path("link")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("link")));
    EXPECT_EQ(text, readFile(path("elsewhere/target")));
    EXPECT_EQ((std::vector<std::string>{"target"}), folderListing(path("elsewhere"))) << "no temporary left";
  }
}

// Temporary files of writers that were killed are removed; those of
// writers still running (this process, process 1) and other files stay.
TEST_F(BufferFiles, LeftoverTemporariesOfEndedWritersAreRemoved) {
  const std::string ended = std::to_string(testsupport::processIdOfNoProcess());
  const std::string own = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {"world.dat.tmp." + ended + ".0", true},
      {"3_-1_0.chunk.dm.tmp." + ended + ".17", true},
      {"world.dat.tmp." + own + ".2", false},
      {"world.dat.tmp.1.0", false},
      {"world.dat", false},
      {"notes.tmp.txt", false},
      {"world.dat.tmp." + ended + ".x", false},
  };
  for (const Case& c : cases) writeFile(path(c.name), "x");
  LogCatcher log;
  EXPECT_EQ(2, framework::data::removeLeftoverTemporaries(folder()));
  for (const Case& c : cases) {
    EXPECT_EQ(!c.removed, std::filesystem::exists(path(c.name))) << c.name;
    if (c.removed) {
      EXPECT_EQ(1u, log.count({"[info ] Removed ", c.name})) << c.name;
    }
  }
}

// When the game's folder refuses writes, the log may be refused too: the
// first failed write of a run is also said on the terminal, with the
// folder's name, and only once.
TEST_F(BufferFiles, TheFirstFailedWriteIsSaidOnceOnTheTerminalWithItsFolder) {
  std::vector<std::string> terminal;
  framework::platform::setTerminalSink([&](const std::string& line) { terminal.push_back(line); });
  EXPECT_FALSE(bufferOf("a")->writeToFile(path("gone/first")));
  EXPECT_FALSE(bufferOf("b")->writeToFile(path("gone/second")));
  framework::platform::setTerminalSink(nullptr);
  ASSERT_EQ(1u, terminal.size());
  EXPECT_EQ(0u, terminal[0].find("tarvok: cannot save in the folder " + path("gone")))
      << terminal[0];
}

}  // namespace
