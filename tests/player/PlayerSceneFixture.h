#pragma once
// A scene on the null driver with a running Processing (GameSceneFixture),
// a player entity in the game state for the player's components to find
// and talk to, and one-frame steps for components whose rules count frames.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/Worker.h"
#include "tests/graphics/SceneFixture.h"
#include "tests/support/EntityStart.h"

namespace tarvok_test {

// The messages of one kind that reached an entity, from any thread.
template <class M>
class Received {
 public:
  void listen(framework::Entity& entity) {
    entity.keepConnection(entity.getDispatcher().connect<M>([this](const M& message) {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_Messages.push_back(message);
    }));
  }
  std::vector<M> all() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Messages;
  }
  std::size_t count() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Messages.size();
  }

 private:
  mutable std::mutex m_Lock;
  std::vector<M> m_Messages;
};

class PlayerSceneFixture : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    player = std::make_shared<framework::Entity>(framework::Vector4d(0.0, 0.0, 0.0, 0.0), processing);
    grelk::Gamestate::get().setPlayer(player);
  }
  void TearDown() override {
    grelk::Gamestate::get().setPlayer(nullptr);
    // The listeners' connections go with the player's dispatcher.
    player->getDispatcher().clear();
    player.reset();
    GameSceneFixture::TearDown();
  }

  // Adds the entity to the world and waits until it has started with every
  // component it made while coming up.
  void addAndStart(const std::shared_ptr<framework::Entity>& entity, std::size_t components) {
    ASSERT_TRUE(testsupport::addEntityAndWaitUntilStarted(
        *processing, entity, [&] { processing->requestFrame(); },
        [&] { return entity->getComponents().size() == components; }));
    // No frame of the wait is left queued behind it.
    ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {}));
  }

  // Exactly one entity frame: the test is the only one asking for frames, so
  // the request is never dropped, and the wait behind it returns after it.
  void runFrame() {
    processing->requestFrame();
    ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {}));
  }

  std::shared_ptr<framework::Entity> player;
};

}  // namespace tarvok_test
