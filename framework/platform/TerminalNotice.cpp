/*
 * Remembers which topics were told and sends each new one to the sink or standard error, all under
 * one lock held in a function-local static.
 */
#include "framework/platform/TerminalNotice.h"

#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>

namespace framework::platform {

namespace {

struct Notices {
  std::mutex lock;
  std::set<std::string> told;
  std::function<void(const std::string&)> sink;
};

Notices& notices() {
  static Notices instance;
  return instance;
}

}  // namespace

bool tellTerminalOnce(const std::string& topic, const std::string& text) {
  Notices& n = notices();
  std::lock_guard<std::mutex> lock(n.lock);
  // The topic is recorded before the text goes out, so a second thread with the same topic returns
  // at once.
  if (!n.told.insert(topic).second) return false;
  const std::string line = "tarvok: " + text;
  if (n.sink) {
    // The sink runs with the lock held and must not call tellTerminalOnce or setTerminalSink.
    n.sink(line);
  } else {
    std::cerr << line << std::endl;
  }
  return true;
}

void setTerminalSink(std::function<void(const std::string& line)> sink) {
  Notices& n = notices();
  std::lock_guard<std::mutex> lock(n.lock);
  n.sink = std::move(sink);
  n.told.clear();
}

std::string absoluteFolderOf(const std::string& filePath) {
  std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
  // "game.dat" has no parent path, so the working folder stands in.
  if (folder.empty()) folder = ".";
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) return folder.string();
  std::string name = absolute.lexically_normal().string();
  // "/a/b/." normalises to "/a/b/": the folder is named without the slash.
  if (name.size() > 1 && name.back() == '/') name.pop_back();
  return name;
}

}  // namespace framework::platform
