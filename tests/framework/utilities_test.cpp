/*
 * Runs the file helpers against a real folder on disk and checks the values shared by the whole
 * process. The fixture makes the folder before each of its tests and deletes it with its contents
 * afterwards, so no file carries over from one test to the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/asio/ip/address.hpp>
#include <filesystem>
#include <fstream>

#include "framework/Globals.h"
#include "framework/Utilities.h"

namespace {

class UtilityFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder.
    m_Folder = (std::filesystem::temp_directory_path() /
                ("tarvok-utilities-" + std::to_string(::getpid())))
                   .string();
    std::filesystem::create_directories(m_Folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_Folder); }
  std::string m_Folder;
};

TEST_F(UtilityFiles, FileExistsForAnythingAtThePath) {
  const std::string file = m_Folder + "/chunk_0_0_0.dm";
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // checks.
  std::ofstream(file) << "x";
  EXPECT_TRUE(framework::fileExists(file.c_str()));
  EXPECT_TRUE(framework::fileExists(m_Folder.c_str()));
  EXPECT_FALSE(framework::fileExists((m_Folder + "/missing").c_str()));
  // Here the parent is a regular file, so the lookup fails differently from a missing name, yet
  // the answer is still false.
  EXPECT_FALSE(framework::fileExists((file + "/below_a_file").c_str()));
  EXPECT_FALSE(framework::fileExists(nullptr));
}

TEST_F(UtilityFiles, RemoveFileRemovesOnlyWhatIsThere) {
  const std::string file = m_Folder + "/entities.dm";
  EXPECT_FALSE(framework::removeFile(file.c_str()));
  std::ofstream(file) << "x";
  EXPECT_TRUE(framework::removeFile(file.c_str()));
  EXPECT_FALSE(framework::fileExists(file.c_str()));
  EXPECT_FALSE(framework::removeFile(file.c_str()));

  // A folder with something in it cannot be removed; it says so and stays.
  std::ofstream(m_Folder + "/inside") << "x";
  EXPECT_FALSE(framework::removeFile(m_Folder.c_str()));
  EXPECT_TRUE(framework::fileExists(m_Folder.c_str()));
}

TEST(Globals, ValuesOfTheWholeProcess) {
  EXPECT_EQ("saves", framework::saveFolderName());
  EXPECT_EQ("Player", framework::playerKeyPrefix());
  const boost::asio::ip::address& group = framework::lanMulticastGroup();
  ASSERT_TRUE(group.is_v4());
  EXPECT_EQ("239.255.138.168", group.to_string());
  EXPECT_TRUE(group.is_multicast());

  // A copy, so it outlasts the change and can be put back for later tests; a failed EXPECT does
  // not skip that.
  const std::string before = framework::versionText();
  framework::setVersionText("0.14.1 test");
  EXPECT_EQ("0.14.1 test", framework::versionText());
  framework::setVersionText(before);
}

}  // namespace
