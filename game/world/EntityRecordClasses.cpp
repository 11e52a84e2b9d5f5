/*
 * Keeps the program-wide class tests and makers in one shared pointer behind a mutex; after a null
 * install, the next read puts a new base object there.
 */
#include "game/world/EntityRecordClasses.h"

#include <mutex>

namespace grelk {

namespace {

// A static inside the function is built on first use, so installing works even while other globals
// are still being initialised.
std::mutex& classesLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<EntityRecordClasses>& installedClasses() {
  static std::shared_ptr<EntityRecordClasses> classes;
  return classes;
}

}  // namespace

void installEntityRecordClasses(const std::shared_ptr<EntityRecordClasses>& classes) {
  std::lock_guard<std::mutex> lock(classesLock());
  installedClasses() = classes;
}

std::shared_ptr<EntityRecordClasses> getEntityRecordClasses() {
  std::lock_guard<std::mutex> lock(classesLock());
  if (!installedClasses()) installedClasses() = std::make_shared<EntityRecordClasses>();
  return installedClasses();
}

}  // namespace grelk
