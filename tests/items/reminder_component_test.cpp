// The reminder resends its owner's announcement on the processing-wide
// dispatcher once more than its interval in whole seconds has passed, pauses
// while its owner is held or stored and resumes when it is let go. A test
// clock drives time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/families/EntityFamilies.h"
#include "game/items/ReminderComponent.h"
#include "tests/support/ProcessingFixture.h"

namespace {

namespace fm = framework::messages;
using ItemAvailable = fm::ItemAvailableMessage;
using Storehouse = fm::StorehouseMessage;
using Released = fm::ReleasedMessage;

template <class M>
class ReminderFixture {
 public:
  explicit ReminderFixture(int interval)
      : m_Processing(testsupport::makeProcessing(testsupport::ProcessingStage::Created)),
        m_Owner(std::make_shared<framework::Entity>(framework::Vector4d(), m_Processing)) {
    m_Reminder = std::make_shared<grelk::ReminderComponent<M>>(m_Owner, interval, M(m_Owner),
                                                               [this] { return m_Now; });
    m_Owner->addComponent(m_Reminder);
    m_Owner->init();
    m_Heard = m_Processing->getDispatcher().template connect<M>([this](const M& message) {
      EXPECT_EQ(message.getEntity(), m_Owner) << "the announcement always names its owner";
      m_SentAt.push_back(m_Now);
    });
  }
  ~ReminderFixture() {
    m_Heard.disconnect();
    // The kept message names the owner, which keeps the component: the
    // owner's shutdown breaks that circle, as in the game.
    m_Owner->shutdown();
    testsupport::endProcessing(m_Processing);
  }

  // One entity frame at clock time t.
  void updateAt(double t) {
    m_Now = t;
    m_Reminder->update();
  }
  void tellOwner(const fm::Message_base& message) { m_Owner->sendMessage(message); }
  const std::vector<double>& sentAt() const { return m_SentAt; }
  grelk::ReminderComponent<M>& reminder() { return *m_Reminder; }

 private:
  double m_Now = 0.0;
  std::shared_ptr<framework::Processing> m_Processing;
  std::shared_ptr<framework::Entity> m_Owner;
  std::shared_ptr<grelk::ReminderComponent<M>> m_Reminder;
  boost::signals2::connection m_Heard;
  std::vector<double> m_SentAt;
};

TEST(ReminderComponent, RepeatsOnlyAfterMoreThanItsIntervalInWholeSeconds) {
  ReminderFixture<ItemAvailable> item(10);
  for (double t : {0.0, 5.0, 10.0, 10.9}) item.updateAt(t);
  EXPECT_TRUE(item.sentAt().empty()) << "10.9 s truncate to 10, which is not more than 10";
  item.updateAt(11.0);
  EXPECT_EQ(item.sentAt(), std::vector<double>{11.0});
  for (double t : {15.0, 21.0, 21.9}) item.updateAt(t);
  EXPECT_EQ(item.sentAt().size(), 1u);
  item.updateAt(22.3);
  EXPECT_EQ(item.sentAt(), (std::vector<double>{11.0, 22.3}));
}

TEST(ReminderComponent, AReminderMadeLateInTheGameSendsAtItsFirstUpdate) {
  ReminderFixture<ItemAvailable> item(50);
  item.updateAt(3600.0);
  EXPECT_EQ(item.sentAt(), std::vector<double>{3600.0});
  item.updateAt(3650.5);
  item.updateAt(3651.0);
  EXPECT_EQ(item.sentAt(), (std::vector<double>{3600.0, 3651.0}));
}

// A world played for long enough puts the clock beyond what a 32-bit count
// of seconds holds; a clock set back lies before the last send. Neither
// stops the reminder or sends out of turn.
TEST(ReminderComponent, KeepsItsTurnsFarBeyondA32BitCountOfSeconds) {
  ReminderFixture<ItemAvailable> item(10);
  const double late = 3.0e9;  // more than 2^31 seconds since the last send
  item.updateAt(late);
  EXPECT_EQ(item.sentAt(), std::vector<double>{late});
  item.updateAt(late + 10.5);
  EXPECT_EQ(item.sentAt().size(), 1u);
  item.updateAt(late + 11.0);
  EXPECT_EQ(item.sentAt(), (std::vector<double>{late, late + 11.0}));
  // The clock set back by far more than 2^31 seconds: a pause, not a send.
  item.updateAt(late - 2.5e9);
  EXPECT_EQ(item.sentAt().size(), 2u);
}

TEST(ReminderComponent, PausesWhileHeldAndSendsAtTheFirstUpdateAfterRelease) {
  ReminderFixture<ItemAvailable> item(10);
  item.updateAt(11.0);
  item.tellOwner(fm::PickedUpMessage());
  EXPECT_FALSE(item.reminder().isActive());
  for (double t : {25.0, 30.0, 41.0}) item.updateAt(t);
  EXPECT_EQ(item.sentAt().size(), 1u) << "silent while held";
  item.tellOwner(Released());
  EXPECT_TRUE(item.reminder().isActive());
  item.updateAt(41.5);
  EXPECT_EQ(item.sentAt(), (std::vector<double>{11.0, 41.5}));
}

TEST(ReminderComponent, PickUpThenStoreIsUndoneByOneRelease) {
  ReminderFixture<Storehouse> tower(10);
  tower.tellOwner(fm::PickedUpMessage());
  tower.tellOwner(grelk::TakenIntoInventoryMessage());
  tower.updateAt(100.0);
  EXPECT_TRUE(tower.sentAt().empty());
  tower.tellOwner(Released());
  tower.tellOwner(Released());
  tower.updateAt(100.0);
  EXPECT_EQ(tower.sentAt(), std::vector<double>{100.0});
}

TEST(ReminderComponent, MakersKeepTheOwnersSettings) {
  auto processing = testsupport::makeProcessing(testsupport::ProcessingStage::Created);
  auto owner = std::make_shared<framework::Entity>(framework::Vector4d(), processing);
  auto food = grelk::createReminderComponent(owner, 10, ItemAvailable(owner));
  auto stone = grelk::createReminderComponent(owner, 50, ItemAvailable(owner));
  auto tower = grelk::makeReminderComponent(owner, Storehouse(owner));
  EXPECT_EQ(food->getInterval(), 10);
  EXPECT_EQ(stone->getInterval(), 50);
  EXPECT_EQ(tower->getInterval(), 10);
  EXPECT_TRUE(tower->isActive());
  EXPECT_EQ(tower->getMessage().getEntity(), owner);
  EXPECT_EQ(tower->getMessage().getMessageId(), 37);
  testsupport::endProcessing(processing);
}

}  // namespace
