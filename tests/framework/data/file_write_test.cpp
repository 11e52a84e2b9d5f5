#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <thread>

#include "TestFiles.h"
#include "framework/data/Buffer.h"
#include "framework/data/FileWrite.h"
#include "framework/data/Packet.h"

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

}  // namespace
