#include "support/NetworkNamespace.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

// Set in the inner run's environment: the outer run's network namespace,
// and a file the inner run makes once it has run the body, so that an inner
// run that selected no test cannot pass for one that passed.
constexpr const char* kOuterNamespaceVariable = "TARVOK_TEST_OUTER_NETNS";
constexpr const char* kBodyRanVariable = "TARVOK_TEST_NETNS_BODY_RAN";

// The identity of this process's network namespace ("device:inode").
std::string ownNetworkNamespace() {
  struct stat status {};
  if (::stat("/proc/self/ns/net", &status) != 0) return {};
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

// Starts a program found on the path with the given arguments and
// environment and waits for it; its exit status, or -1 when it did not
// start or did not exit normally.
int runAndWait(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               bool quiet) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t child = 0;
  const int started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// This process's environment without the marker and without an output file
// of the test framework's (the inner run would write over the outer's).
std::vector<std::string> innerEnvironment(const std::string& outerNamespace, const std::string& bodyRanFile) {
  const auto isDropped = [](const std::string& text) {
    for (const char* name : {kOuterNamespaceVariable, kBodyRanVariable, "GTEST_OUTPUT"}) {
      if (text.rfind(std::string(name) + "=", 0) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (!isDropped(*entry)) environment.emplace_back(*entry);
  }
  environment.push_back(std::string(kOuterNamespaceVariable) + "=" + outerNamespace);
  environment.push_back(std::string(kBodyRanVariable) + "=" + bodyRanFile);
  return environment;
}

// Brings the namespace's loopback device up with multicast on; an empty
// text on success, otherwise what failed.
std::string raiseLoopbackWithMulticast() {
  const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return std::string("socket: ") + std::strerror(errno);
  ifreq request {};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  std::string failure;
  if (::ioctl(probe, SIOCGIFFLAGS, &request) != 0) {
    failure = std::string("reading the loopback's flags: ") + std::strerror(errno);
  } else {
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_MULTICAST);
    if (::ioctl(probe, SIOCSIFFLAGS, &request) != 0) {
      failure = std::string("raising the loopback: ") + std::strerror(errno);
    }
  }
  ::close(probe);
  return failure;
}

void runInner(const std::string& outerNamespace, const std::function<void()>& body) {
  const std::string inner = ownNetworkNamespace();
  ASSERT_FALSE(inner.empty()) << "cannot tell this process's network namespace";
  ASSERT_NE(inner, outerNamespace) << "the inner run shares the network namespace of the run that started it; "
                                      "refusing to run a body meant for a namespace of its own";
  const std::string failure = raiseLoopbackWithMulticast();
  ASSERT_TRUE(failure.empty()) << failure;
  body();
  if (const char* bodyRanFile = std::getenv(kBodyRanVariable)) std::ofstream(bodyRanFile) << "ran\n";
}

void runOuter() {
  const std::string outerNamespace = ownNetworkNamespace();
  ASSERT_FALSE(outerNamespace.empty()) << "cannot tell this process's network namespace";
  if (runAndWait({"unshare", "-rn", "true"}, innerEnvironment(outerNamespace, ""), true) != 0) {
    GTEST_SKIP() << "a network namespace of the test's own is not available here (`unshare -rn` is not "
                    "permitted or not installed); the test needs one and never runs on the machine's network";
  }
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  ASSERT_NE(test, nullptr);
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  ASSERT_FALSE(error) << "cannot find this test program: " << error.message();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const TempFolder folder("netns");
  const std::string bodyRan = folder / "body-ran";
  const int status = runAndWait({"unshare", "-rn", "--", program.string(), filter, "--gtest_color=no"},
                                innerEnvironment(outerNamespace, bodyRan), false);
  EXPECT_EQ(status, 0) << "the test's run inside a network namespace of its own failed (exit status " << status
                       << "); its output is above";
  EXPECT_TRUE(std::filesystem::exists(bodyRan)) << "the run inside the namespace never reached the test's body";
}

}  // namespace

void runInOwnNetworkNamespace(const std::function<void()>& body) {
  const char* outerNamespace = std::getenv(kOuterNamespaceVariable);
  if (outerNamespace != nullptr) {
    runInner(outerNamespace, body);
  } else {
    runOuter();
  }
}

}  // namespace testsupport
