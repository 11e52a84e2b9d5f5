#pragma once
// The LAN game's command-line client (tools/lan_client) as a process of its
// own. Its standard input is a pipe this object holds: closing it asks the
// client to leave the game and end (and a test process that dies closes it
// too). Its output and its log are files in a private folder. However the
// test ends, the process is killed and reaped when this object goes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

extern char** environ;

namespace lantest {

class LanClientProcess {
 public:
  LanClientProcess() = default;
  ~LanClientProcess() {
    closeInput();
    if (m_Pid > 0 && !m_Ended) {
      ::kill(m_Pid, SIGKILL);
      ::waitpid(m_Pid, &m_Status, 0);
    }
  }
  LanClientProcess(const LanClientProcess&) = delete;
  LanClientProcess& operator=(const LanClientProcess&) = delete;

  // Starts the client with these arguments; its log goes to this object's
  // folder.
  void start(std::vector<std::string> arguments) {
    ASSERT_LT(m_Pid, 0) << "the client was started already";
    arguments.insert(arguments.begin(), {TARVOK_LAN_CLIENT, "--log", logFile()});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int input[2] = {-1, -1};
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0) << std::strerror(errno);
    const std::string output = m_Folder / "output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Nothing else of this process (its listening sockets, its X connection)
    // goes with the client.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const int failed = posix_spawn(&m_Pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    m_Input = input[1];
    if (failed != 0) m_Pid = -1;
    ASSERT_EQ(failed, 0) << TARVOK_LAN_CLIENT << ": " << std::strerror(failed);
  }

  // Waits until the log or the output holds the text; false when the
  // client ended without writing it.
  bool waitForLog(const std::string& text) {
    return waitForText(text, [this] { return log(); });
  }
  bool waitForOutput(const std::string& text) {
    return waitForText(text, [this] { return output(); });
  }

  // Closes the client's standard input and waits for it to end: see end().
  int leave() {
    closeInput();
    return end();
  }

  // Waits for the client to end: its exit code, -2 when a signal ended it,
  // -1 when it did not end (it is killed then).
  int end() {
    if (m_Pid <= 0) return -1;
    testsupport::waitFor([&] { return hasEnded(); });
    if (!m_Ended) {
      ::kill(m_Pid, SIGKILL);
      ::waitpid(m_Pid, &m_Status, 0);
      m_Ended = true;
      return -1;
    }
    return WIFSIGNALED(m_Status) ? -2 : WEXITSTATUS(m_Status);
  }

  std::string log() const { return readFile(logFile()); }
  std::string output() const { return readFile(m_Folder / "output.txt"); }
  // Both, for a failure's message.
  std::string transcript() const { return "client output:\n" + output() + "client log:\n" + log(); }

 private:
  template <class Read>
  bool waitForText(const std::string& text, Read read) {
    const auto written = [&] { return read().find(text) != std::string::npos; };
    testsupport::waitFor([&] { return written() || hasEnded(); });
    return written();
  }

  bool hasEnded() {
    if (m_Ended || m_Pid <= 0) return true;
    if (::waitpid(m_Pid, &m_Status, WNOHANG) == m_Pid) m_Ended = true;
    return m_Ended;
  }

  void closeInput() {
    if (m_Input >= 0) ::close(m_Input);
    m_Input = -1;
  }

  std::string logFile() const { return m_Folder / "lan_client.log"; }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testsupport::TempFolder m_Folder{"tarvok-lan-client"};
  pid_t m_Pid = -1;
  int m_Input = -1;
  int m_Status = 0;
  bool m_Ended = false;
};

}  // namespace lantest
