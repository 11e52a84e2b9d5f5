// One world, one running copy of the game: the second copy to open a world
// is refused while the first holds it, and a copy that is killed leaves the
// world free.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppTestSupport.h"
#include "game/app/WorldLock.h"

namespace {

using grelk::WorldLock;

TEST(WorldLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  apptest::TempFolder folder;
  const std::string world = folder / "Meadow";
  std::filesystem::create_directories(world);
  std::string problem;
  auto first = WorldLock::take(world + "/", problem);
  ASSERT_NE(first, nullptr) << problem;
  EXPECT_EQ(first->folder(), world);
  // A second open of the same world (another copy, or this one again).
  auto second = WorldLock::take(world, problem);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(problem, "another copy of the game has it open");
  // Another world is free.
  std::filesystem::create_directories(folder / "Other");
  EXPECT_NE(WorldLock::take(folder / "Other", problem), nullptr) << problem;
  first.reset();
  EXPECT_NE(WorldLock::take(world, problem), nullptr) << problem;
}

TEST(WorldLock, AWorldWithoutItsFolderSaysWhy) {
  apptest::TempFolder folder;
  std::string problem;
  EXPECT_EQ(WorldLock::take(folder / "Gone", problem), nullptr);
  EXPECT_NE(problem.find("cannot be opened"), std::string::npos) << problem;
}

TEST(WorldLock, ACopyThatIsKilledLeavesTheWorldFree) {
  apptest::TempFolder folder;
  const std::string world = folder / "Meadow";
  std::filesystem::create_directories(world);
  const std::string lockFile = world + "/" + WorldLock::kFileName;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The other copy: only system calls after the fork.
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
    const char held = descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(held, 'y');
  std::string problem;
  EXPECT_EQ(WorldLock::take(world, problem), nullptr) << "the world of a running copy was taken";
  ::kill(other, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_NE(WorldLock::take(world, problem), nullptr) << problem;
}

}  // namespace
