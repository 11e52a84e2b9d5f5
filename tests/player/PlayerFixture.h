#pragma once
// A player on what the game gives it: a started Processing with the program
// clock stood still, the real physics world on a "World" worker, and the
// game's node factory over Irrlicht's null driver with a render worker, so
// the player's light and aim marker are real scene nodes. The player's file
// lies in a fresh temporary folder; the player is the game state's player.
#include <gtest/gtest.h>

#include <irrlicht.h>

#include <map>
#include <memory>
#include <string>

#include "components/BodyTestSupport.h"
#include "framework/Gamestate.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "framework/rendering/RenderThreadCall.h"
#include "game/scene/NodeFactory.h"
#include "game/player/Player.h"
#include "tests/support/NullDriverScene.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

namespace playertest {

using framework::Vector4d;
using components_test::expectVector;
namespace fm = framework::messages;

class PlayerFixture : public components_test::BodyFixture, protected testsupport::NullDriverScene {
 protected:
  static constexpr double kMass = 90.0;

  void beforeStart() override {
    ASSERT_NO_FATAL_FAILURE(openNullScene(processing));
    grelk::installNodeFactory(factory);
    grelk::Gamestate::get().setPaused(false);
    grelk::Gamestate::get().setProcessing(processing);
  }
  void dropBodyHandles() override {
    grelk::Gamestate::get().setPlayer(nullptr);
    grelk::Gamestate::get().setProcessing(nullptr);
    grelk::Gamestate::get().setPaused(false);
    for (auto& made : players) made.reset();
    players.clear();
    player.reset();
    grelk::installNodeFactory(nullptr);
    closeNullScene();
  }

  std::string playerFile() const { return folder / "player.dat"; }
  // Writes the player file with exactly these entries.
  void writePlayerFile(const std::map<std::string, framework::data::DataValue>& entries) {
    framework::data::DataMap bound(playerFile());
    bound.clear();
    for (const auto& entry : entries) bound.set(entry.first, entry.second);
    ASSERT_TRUE(bound.save());
  }

  // A player at the position, not yet in the Processing.
  std::shared_ptr<grelk::Player> makePlayer(const Vector4d& position = Vector4d(13.0, -1.5, 0.0, 0.0),
                                            double mass = kMass) {
    auto made = std::make_shared<grelk::Player>(position, mass, processing, playerFile());
    players.push_back(made);
    return made;
  }
  // The player brought up (its first frame has run too, and, unless the
  // game is paused, the frames until its body has joined and been set up),
  // with every message of interest watched from before its start.
  std::shared_ptr<grelk::Player> addPlayer(const Vector4d& position = Vector4d(13.0, -1.5, 0.0, 0.0),
                                           double mass = kMass) {
    player = makePlayer(position, mass);
    grelk::Gamestate::get().setPlayer(player);
    watch(player);
    addEntity(player);
    drainWorld();
    if (!grelk::Gamestate::get().isPaused()) {
      EXPECT_TRUE(testsupport::waitFor([&] {
        frame();
        drainWorld();
        return !log.of<fm::RotateToMessage>("own").empty();
      })) << "the player's body was never set up";
    }
    return player;
  }
  void watch(const std::shared_ptr<grelk::Player>& watched) {
    log.watchEach<fm::AngularFactorMessage, fm::FrictionMessage, fm::ShowAimMarkerMessage, fm::RotateToMessage,
                  fm::PositionMessage, fm::VelocityMessage, fm::HealMessage, fm::SoundMessage,
                  fm::DeactivateBodyMessage>(watched, "own");
    log.watchEach<fm::PlayerHealthMessage, fm::PlayerStrengthMessage, fm::RaycastDataMessage, grelk::gui::GuiMessage,
                  fm::LeavePlayMessage, fm::RespawnedMessage, fm::FillTerrainMessage, fm::CarveTerrainMessage,
                  grelk::TeleportedMessage>(processing->getDispatcher(), "bus");
  }

  // The view ray's replies as the physics side sends them, and handled: the
  // player's tool handles them on "ProcessingWorker".
  void aimAt(const std::shared_ptr<framework::Entity>& target, const Vector4d& point) {
    player->sendMessage(fm::AimedEntityMessage(target, target != nullptr));
    player->sendMessage(fm::RaycastResultMessage(true, point, player, grelk::Player::kViewRayKind));
    drain();
  }
  void miss() {
    player->sendMessage(fm::AimedEntityMessage(nullptr, false));
    player->sendMessage(fm::RaycastResultMessage(false, Vector4d(), player, grelk::Player::kViewRayKind));
    drain();
  }
  // Sent from the test's thread, as "Keys" or the inventory would, and
  // handled: the player's tool chain handles it on "ProcessingWorker".
  void tell(const framework::messages::Message_base& message) {
    player->sendMessage(message);
    drain();
  }
  // Every node change posted so far has reached the scene.
  void drainRender() {
    ASSERT_TRUE(framework::irrlicht::invokeOnRenderThreadAndWait(renderWorker, [] {}));
  }

  testsupport::TempFolder folder{"tarvok-player"};
  std::shared_ptr<grelk::Player> player;
  std::vector<std::shared_ptr<grelk::Player>> players;
};

}  // namespace playertest
