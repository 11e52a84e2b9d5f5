#pragma once
// A small thread-safe line logger: every line gets the local time of day as
// "hh:mm:ss " in front and a newline behind, and is appended and flushed to
// its file at once, so that a crash loses nothing already logged.
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace framework::platform {

class Logger {
 public:
  using Listener = std::function<void(const std::string& line)>;

  Logger() = default;
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Appends to the file (created when missing); false when it cannot be opened.
  bool openFile(const std::string& path);
  void closeFile();
  const std::string& filePath() const { return m_Path; }

  // Writes one line: time prefix, text, newline. Line breaks at the end of
  // the text are dropped, so the text never adds an empty line.
  void write(const std::string& text);

  // Listeners see every formatted line (without the newline); tests use them.
  int addListener(Listener listener);
  void removeListener(int id);

  static std::string timePrefix();

 private:
  std::mutex m_Mutex;
  std::FILE* m_File = nullptr;
  std::string m_Path;
  std::vector<std::pair<int, Listener>> m_Listeners;
  int m_NextListener = 1;
};

}  // namespace framework::platform
