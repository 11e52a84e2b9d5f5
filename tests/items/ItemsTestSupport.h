#pragma once
// What the item tests share: the registry built as the program entry builds
// it, a test's own maker of an item type as a kind registration, and a
// processing installed in the game state that counts the
// inventory's change notices.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/InventoryWindowMessages.h"
#include "game/items/InventoryFactory.h"
#include "game/saving/EntityKinds.h"

namespace itemstest {

// A test's own maker of an item type, in place of the game's: the kind of
// the type's scene type in the item registry owns it.
inline grelk::KindRegistration ownItem(grelk::InventoryItemType type, grelk::ItemCreator create) {
  return [type, create](grelk::EntityKinds& kinds) {
    const auto sceneType = static_cast<std::uint32_t>(grelk::InventoryFactory::getSceneType(type));
    kinds.add(grelk::EntityKindEntry(sceneType).withItem(static_cast<std::uint32_t>(type), create));
  };
}

class RegisteredItems : public ::testing::Test {
 protected:
  void SetUp() override { grelk::InventoryFactory::registerItemTypes(); }
};

// Installs a processing in the game state while it lives and counts the
// notices (197) sent through it, with the inventory each one names.
class NoticeCounter {
 public:
  NoticeCounter() : m_Processing(framework::Processing::create()) {
    grelk::Gamestate::get().setProcessing(m_Processing);
    m_Connection = m_Processing->getDispatcher().connect<grelk::UpdateInventoryWindowCountMessage>(
        [this](const grelk::UpdateInventoryWindowCountMessage& message) {
          ++m_Count;
          m_Last = message.getInventory().get();
        });
  }
  ~NoticeCounter() {
    m_Connection.disconnect();
    grelk::Gamestate::get().setProcessing(nullptr);
    m_Processing->stop();
    m_Processing->destroy();
    framework::Processing::releaseCreated();
  }
  NoticeCounter(const NoticeCounter&) = delete;
  NoticeCounter& operator=(const NoticeCounter&) = delete;

  int count() const { return m_Count.load(); }
  const void* lastInventory() const { return m_Last.load(); }

 private:
  std::shared_ptr<framework::Processing> m_Processing;
  boost::signals2::connection m_Connection;
  std::atomic<int> m_Count{0};
  std::atomic<const void*> m_Last{nullptr};
};

}  // namespace itemstest
