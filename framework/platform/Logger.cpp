/*
 * Formats each line before taking the mutex, then writes it to the file and hands it to the
 * listeners under that one lock, so lines from different threads never mix. Without an open file,
 * lines still reach the listeners.
 */
#include "framework/platform/Logger.h"

#include <ctime>

namespace framework::platform {

Logger::~Logger() { closeFile(); }

bool Logger::openFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_File) std::fclose(m_File);
  m_File = std::fopen(path.c_str(), "ab");
  // An empty path tells callers of filePath() that no file is open.
  m_Path = m_File ? path : std::string();
  return m_File != nullptr;
}

void Logger::closeFile() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_File) std::fclose(m_File);
  m_File = nullptr;
  m_Path.clear();
}

std::string Logger::timePrefix() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d ", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

void Logger::write(const std::string& text) {
  // One call is one line: a text that carries its own line break (some
  // messages are written that way) would otherwise leave an empty line.
  std::string::size_type end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  // "loaded\r\n" becomes the time and "loaded"; a text of line breaks alone leaves just the time.
  const std::string line = timePrefix() + text.substr(0, end);
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_File) {
    std::fwrite(line.data(), 1, line.size(), m_File);
    std::fputc('\n', m_File);
    std::fflush(m_File);
  }
  // Listeners run with the mutex held, so they must not call back into this logger's locking
  // methods.
  for (auto& entry : m_Listeners) entry.second(line);
}

int Logger::addListener(Listener listener) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Listeners.emplace_back(m_NextListener, std::move(listener));
  return m_NextListener++;
}

void Logger::removeListener(int id) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it) {
    if (it->first == id) {
      m_Listeners.erase(it);
      return;
    }
  }
}

}  // namespace framework::platform
