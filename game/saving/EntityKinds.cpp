#include "game/saving/EntityKinds.h"

#include <mutex>
#include <utility>

namespace grelk {

namespace {

std::mutex& installLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<const EntityKinds>& installed() {
  static std::shared_ptr<const EntityKinds> kinds = std::make_shared<const EntityKinds>();
  return kinds;
}

}  // namespace

void EntityKinds::add(std::uint32_t sceneType, std::shared_ptr<const EntityKind> kind) {
  m_Kinds[sceneType] = std::move(kind);
}

std::shared_ptr<const EntityKind> EntityKinds::find(std::uint32_t sceneType) const {
  const auto found = m_Kinds.find(sceneType);
  return found == m_Kinds.end() ? nullptr : found->second;
}

void installEntityKinds(std::shared_ptr<const EntityKinds> kinds) {
  std::lock_guard<std::mutex> lock(installLock());
  installed() = kinds ? std::move(kinds) : std::make_shared<const EntityKinds>();
}

std::shared_ptr<const EntityKinds> getEntityKinds() {
  std::lock_guard<std::mutex> lock(installLock());
  return installed();
}

}  // namespace grelk
