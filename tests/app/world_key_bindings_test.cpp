// The World's window comes with the game's own key bindings, linked to its
// receiver, its Graphics and the player of the game state.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "app/WorldTestSupport.h"
#include "framework/Entity.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/graphics/Graphics.h"
#include "game/input/EventReceiver.h"
#include "game/input/EventReceiverKeyBindings.h"

namespace {

class WorldKeyBindings : public worldtest::WorldFixture {
 protected:
  // Value initialisation sets the remaining fields, such as Shift and Control, to zero, so an
  // event differs in key and direction alone.
  static irr::SEvent::SKeyInput keyInput(irr::EKEY_CODE code, bool down) {
    irr::SEvent::SKeyInput key{};
    key.Key = code;
    key.PressedDown = down;
    return key;
  }
};

TEST_F(WorldKeyBindings, TheWindowsReceiverActsOnTheGameThroughTheGamesOwnBindings) {
  startWorld();
  const std::shared_ptr<grelk::Graphics> graphics = world->getGraphics();
  ASSERT_TRUE(graphics);
  auto receiver = std::dynamic_pointer_cast<grelk::EventReceiverClass>(graphics->getInput());
  ASSERT_TRUE(receiver);
  const std::shared_ptr<framework::input::KeyBindings> bindings = receiver->getKeyBindings();
  // The receiver returns its bindings by their base type; the cast shows that the game's own class
  // was installed.
  ASSERT_TRUE(std::dynamic_pointer_cast<grelk::EventReceiverKeyBindings>(bindings));

  auto player = std::make_shared<framework::Entity>(framework::Entity::Position(), bus());
  // Guards the vector, which the handler may fill on a different thread from the one that compares
  // it.
  std::mutex mutex;
  std::vector<double> forward;
  player->connect<framework::messages::MoveForwardMessage>([&](const framework::messages::MoveForwardMessage& m) {
    std::lock_guard<std::mutex> lock(mutex);
    forward.push_back(m.getValue());
  });
  grelk::Gamestate::get().setPlayer(player);

  // The starting states are read instead of assumed, because the keys toggle them: afterwards each
  // must have the opposite value.
  const bool effects = graphics->areEffectsOn();
  const bool mouseLook = receiver->isMouseLook();
  // The bindings run where the window's events are pumped.
  onWorld([&] {
    // W gives 1.0 when pressed and 0.0 when released, in that order. F2 and Escape are sent as
    // releases alone, which must be enough for the toggles.
    bindings->handleKeyDown(keyInput(irr::KEY_KEY_W, true));
    bindings->handleKeyUp(keyInput(irr::KEY_KEY_W, false));
    bindings->handleKeyUp(keyInput(irr::KEY_F2, false));
    bindings->handleKeyUp(keyInput(irr::KEY_ESCAPE, false));
  });
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(forward, (std::vector<double>{1.0, 0.0}));
  }
  EXPECT_EQ(graphics->areEffectsOn(), !effects);
  EXPECT_EQ(receiver->isMouseLook(), !mouseLook);
  // The game state would otherwise keep a player whose handler refers to this test's local
  // variables.
  grelk::Gamestate::get().setPlayer(nullptr);
}

}  // namespace
