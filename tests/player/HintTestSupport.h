#pragma once
// What the hint tests stand on: the behaviour components' fixture (a
// running Processing, the program clock stood still) with a player entity,
// the hint messages that reach the Processing's bus, and a stand-in for the
// player's inventory and experience menu that answers the hints' questions
// the way the test sets and counts them.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/entities/SceneType.h"
#include "game/gui/TextTable.h"
#include "game/messages/HelpTextMessage.h"

namespace hinttest {

using framework::messages::ShowHintMessage;
using framework::messages::WithdrawHintMessage;

// The answers the player's inventory and the experience menu give.
struct Answers {
  std::atomic<bool> hasSapling{false};
  std::atomic<bool> hasBarrel{false};
  std::atomic<bool> canBuild{false};
  std::atomic<bool> canLevel{false};
  std::atomic<int> saplingQuestions{0};
  std::atomic<int> barrelQuestions{0};
  std::atomic<int> buildQuestions{0};
  std::atomic<int> levelQuestions{0};
};

class HintFixture : public components_test::ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    grelk::initTexts();
    grelk::setLanguage(grelk::kLanguageEnglishText);
    log.watch<ShowHintMessage>(processing->getDispatcher(), "bus");
    log.watch<WithdrawHintMessage>(processing->getDispatcher(), "bus");
    // The experience menu answers on the asker's dispatcher.
    processing->getDispatcher().connect<framework::messages::AskUpgradeMessage>(
        [a = answers](const framework::messages::AskUpgradeMessage& question) {
          ++a->levelQuestions;
          if (const auto asker = question.getEntity())
            asker->sendMessage(framework::messages::UpgradeAnswerMessage(a->canLevel.load()));
        });
    newPlayer();
  }
  void dropHandles() override {
    hint.reset();
    player.reset();
  }

 public:
  // Public, so that tables of cases can drive the fixture.
  // A new player entity, not yet in the Processing, whose inventory answers
  // as `answers` says; each case of a table gets its own.
  void newPlayer() {
    player = makeEntity();
    player->setSceneType(grelk::PLAYER);
    answerQuestionsOf(player);
  }
  // The hint on the player, brought up with it in one frame.
  template <class Hint>
  std::shared_ptr<Hint> addHint() {
    auto made = std::make_shared<Hint>(player);
    hint = made;
    player->addComponent(made);
    addEntity(player);
    return made;
  }

  // The keys of the hints shown and withdrawn so far, in order.
  std::vector<std::int32_t> shownKeys() const { return keysOf<ShowHintMessage>(); }
  std::vector<std::int32_t> withdrawnKeys() const { return keysOf<WithdrawHintMessage>(); }
  std::size_t shownCount() const { return log.count<ShowHintMessage>("bus"); }
  std::size_t withdrawnCount() const { return log.count<WithdrawHintMessage>("bus"); }
  bool onPlayer() const { return hasComponent(player, hint); }

  void toBus(const framework::messages::Message_base& message) { processing->getDispatcher().send(message); }
  void moveTo(double x) { player->sendMessage(framework::messages::PositionMessage(framework::Vector4d(x, 0.0, 0.0))); }
  std::shared_ptr<framework::Entity> entityOfKind(unsigned sceneType) {
    auto entity = makeEntity();
    entity->setSceneType(sceneType);
    return entity;
  }

  std::shared_ptr<framework::Entity> player;
  std::shared_ptr<framework::component::Component> hint;
  std::shared_ptr<Answers> answers = std::make_shared<Answers>();

 private:
  template <class M>
  std::vector<std::int32_t> keysOf() const {
    std::vector<std::int32_t> keys;
    for (const M& message : log.of<M>("bus")) keys.push_back(message.getKey());
    return keys;
  }

  void answerQuestionsOf(const std::shared_ptr<framework::Entity>& entity) {
    std::shared_ptr<Answers> a = answers;
    entity->getDispatcher().connect<grelk::HasItemsInInventoryMessage>(
        [a](const grelk::HasItemsInInventoryMessage& question) {
          const bool sapling = question.getItemType() == 3;
          ++(sapling ? a->saplingQuestions : a->barrelQuestions);
          question.getCallback()(sapling ? a->hasSapling.load() : a->hasBarrel.load());
        });
    entity->getDispatcher().connect<grelk::CanBuildAnythingMessage>([a](const grelk::CanBuildAnythingMessage& question) {
      ++a->buildQuestions;
      question.getCallback()(a->canBuild.load());
    });
  }
};

}  // namespace hinttest
