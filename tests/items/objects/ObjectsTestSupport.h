#pragma once
// What the world-object tests share: a started Processing that the game
// state names as the world's (entities made without one join it), a
// stood-still program clock, and a stand-in player that travels as the
// player does when a portal sends it: to 0.95 above the destination, then
// announcing the journey to the whole processing.
#include <gtest/gtest.h>

#include <memory>

#include "framework/Gamestate.h"
#include "framework/messages/catalogue/PortalMessages.h"
#include "game/items/objects/Portal.h"
#include "tests/components/ComponentTestSupport.h"

namespace objectstest {

using framework::Vector4d;

class WorldObjectsFixture : public components_test::ComponentFixture {
 protected:
  void beforeStart() override { grelk::Gamestate::get().setProcessing(processing); }
  void TearDown() override {
    grelk::Gamestate::get().setPlayer(nullptr);
    grelk::Gamestate::get().setProcessing(nullptr);
    components_test::ComponentFixture::TearDown();
  }

  void moveTo(const std::shared_ptr<framework::Entity>& entity, const Vector4d& position) {
    entity->sendMessage(framework::messages::PositionMessage(1.0, position));
  }

  // A player that follows a portal's order the way the real one does.
  std::shared_ptr<framework::Entity> addTravellingPlayer(const Vector4d& at) {
    auto player = makeEntity(at);
    std::weak_ptr<framework::Entity> weak = player;
    player->getHooks().addInitHook([weak] {
      auto self = weak.lock();
      if (!self) return;
      self->keepConnection(self->connect<grelk::TeleportToPortalMessage>([weak](const grelk::TeleportToPortalMessage& m) {
        auto traveller = weak.lock();
        if (!traveller || !m.getPortal()) return;
        traveller->sendMessage(framework::messages::PositionMessage(
            1.0, m.getPortal()->getPosition() + Vector4d(0.0, 0.95, 0.0, 0.0)));
        traveller->sendToProcessing(grelk::TeleportedMessage());
      }));
    });
    grelk::Gamestate::get().setPlayer(player);
    addEntity(player);
    return player;
  }
};

}  // namespace objectstest
