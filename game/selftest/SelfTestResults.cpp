/*
 * Keeps the good and the bad lines in one shared object, behind a single lock that covers both
 * lists.
 */
#include "game/selftest/SelfTestResults.h"

#include <mutex>

namespace grelk {
namespace {

struct Lists {
  std::mutex lock;
  std::vector<std::string> good;
  std::vector<std::string> bad;
};

// Created on first use, which the language makes safe between threads.
Lists& lists() {
  static Lists instance;
  return instance;
}

}  // namespace

void addGoodResult(const std::string& line) {
  std::lock_guard<std::mutex> lock(lists().lock);
  lists().good.push_back(line);
}

void addBadResult(const std::string& line) {
  std::lock_guard<std::mutex> lock(lists().lock);
  lists().bad.push_back(line);
}

void clearTestResults() {
  std::lock_guard<std::mutex> lock(lists().lock);
  lists().good.clear();
  lists().bad.clear();
}

std::vector<std::string> goodResults() {
  std::lock_guard<std::mutex> lock(lists().lock);
  // The copy is finished before the lock is let go, so a line added meanwhile cannot disturb it.
  return lists().good;
}

std::vector<std::string> badResults() {
  std::lock_guard<std::mutex> lock(lists().lock);
  return lists().bad;
}

}  // namespace grelk
