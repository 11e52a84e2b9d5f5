#pragma once
// Runs the real `tarvok` program of this build (in the build's run folder,
// wherever the test itself runs) in a private folder that borrows the run
// folder's asset folders, so its log, settings, game data and saves are its
// own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppTestSupport.h"
#include "tests/support/RunFolder.h"
#include "tests/support/WaitFor.h"

extern char** environ;

namespace startuptest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class ProgramRun {
 public:
  ProgramRun() : m_Program(testsupport::runFolder() / "tarvok") {
    // The assets (folders) are shared; files are the run's own.
    for (const fs::directory_entry& entry : fs::directory_iterator(testsupport::runFolder())) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_directory() || name == "saves" || name == "screenshots") continue;
      fs::create_directory_symlink(entry.path(), fs::path(m_Folder.path()) / name);
    }
    for (char** variable = environ; *variable; ++variable) {
      const std::string text(*variable);
      const std::size_t equals = text.find('=');
      if (equals != std::string::npos) m_Environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
  }

  ~ProgramRun() {
    if (m_Pid > 0 && !m_Ended) {
      ::kill(m_Pid, SIGKILL);
      int status = 0;
      ::waitpid(m_Pid, &status, 0);
    }
  }

  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  const std::string& folder() const { return m_Folder.path(); }
  std::string file(const std::string& name) const { return m_Folder / name; }
  void setVariable(const std::string& name, const std::string& value) { m_Environment[name] = value; }
  // A program that starts the game (its path first, then its own words; the
  // game's path and arguments follow), e.g. one that drops privileges.
  void setLauncher(std::vector<std::string> launcher) { m_Launcher = std::move(launcher); }
  void unsetVariable(const std::string& name) { m_Environment.erase(name); }

  // Starts the program in the private folder with these arguments.
  void start(const std::vector<std::string>& arguments) {
    ASSERT_TRUE(fs::exists(m_Program)) << m_Program << " was not built";
    std::vector<std::string> argv = m_Launcher;
    argv.push_back(m_Program.string());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<std::string> env;
    for (const auto& [name, value] : m_Environment) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder().c_str());
    const std::string out = file("stdout.txt"), err = file("stderr.txt");
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int failed = posix_spawn(&m_Pid, argv.front().c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(failed, 0) << std::strerror(failed);
  }

  // Waits until standard error holds the text; false when the program ended
  // without writing it.
  bool waitForErrorOutput(const std::string& text, std::chrono::milliseconds limit = testsupport::kPatience) {
    const auto written = [&] { return errorOutput().find(text) != std::string::npos; };
    testsupport::waitFor([&] { return written() || hasEnded(); }, limit);
    return written();
  }

  // Waits until a log line holds the text; false when the program ended
  // without writing it.
  bool waitForLogLine(const std::string& text, std::chrono::milliseconds limit = testsupport::kPatience) {
    const auto written = [&] {
      for (const std::string& line : logLines()) {
        if (line.find(text) != std::string::npos) return true;
      }
      return false;
    };
    testsupport::waitFor([&] { return written() || hasEnded(); }, limit);
    return written();
  }

  // Never with a pid of 0 or -1: kill() would signal the whole process group
  // or every process of the user.
  void signal(int number) {
    ASSERT_GT(m_Pid, 0) << "the program was not started";
    ASSERT_EQ(::kill(m_Pid, number), 0);
  }

  // The exit code, or -1 (and the program killed) when it has not ended in
  // time, or -2 when a signal ended it.
  int waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(180)) {
    if (m_Pid <= 0) return -1;  // never started: nothing to wait for or kill
    testsupport::waitFor([&] { return hasEnded(); }, limit);
    if (!m_Ended) {
      ::kill(m_Pid, SIGKILL);
      ::waitpid(m_Pid, &m_Status, 0);
      m_Ended = true;
      return -1;
    }
    if (WIFSIGNALED(m_Status)) return -2;
    return WEXITSTATUS(m_Status);
  }

  // The log's lines without their "hh:mm:ss " time.
  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    std::istringstream in(apptest::readFile(file("grelk.log")));
    std::string line;
    while (std::getline(in, line)) lines.push_back(line.size() > 9 ? line.substr(9) : line);
    return lines;
  }

  std::string errorOutput() const { return apptest::readFile(file("stderr.txt")); }
  std::string standardOutput() const { return apptest::readFile(file("stdout.txt")); }

  // Where each of the texts first appears in the log (-1: nowhere).
  std::vector<long> positionsOf(const std::vector<std::string>& texts) const {
    const std::vector<std::string> lines = logLines();
    std::vector<long> positions;
    for (const std::string& text : texts) {
      long found = -1;
      for (std::size_t i = 0; i < lines.size() && found < 0; ++i) {
        if (lines[i].find(text) != std::string::npos) found = static_cast<long>(i);
      }
      positions.push_back(found);
    }
    return positions;
  }

 private:
  bool hasEnded() {
    if (m_Ended || m_Pid <= 0) return true;
    if (::waitpid(m_Pid, &m_Status, WNOHANG) == m_Pid) m_Ended = true;
    return m_Ended;
  }

  apptest::TempFolder m_Folder;
  fs::path m_Program;
  std::map<std::string, std::string> m_Environment;
  std::vector<std::string> m_Launcher;
  pid_t m_Pid = -1;
  int m_Status = 0;
  bool m_Ended = false;
};

constexpr const char* kStarting = "[info ] *****************************Starting ";
constexpr const char* kBuilt = "[info ]  Built: Jun 19 2014";
constexpr const char* kExited = "[info ] ***********************Exited";

}  // namespace startuptest
