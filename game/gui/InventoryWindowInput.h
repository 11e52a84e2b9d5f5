#pragma once
// The game controller while the head-up display is shown: the left stick
// and the D-pad walk, the right stick turns, the right trigger uses the
// tool in hand, the shoulders step through the inventory, X eats, B
// throws, A is the flight's up command and Start opens the start menu.
// Keyboard and mouse go their own way (the window's event receiver).
//
//   pad reports (any thread) -> movement and turning summed under a lock;
//     trigger and buttons sent to the player at once
//   poll (the window's frame while shown, ProcessingWorker) -> the sums
//     taken and reset in one step -> friction, walk and turn messages to
//     the player; one braking message when the movement stops
//
// The player comes from PlayerCreatedMessage (72); before it nothing is sent.
#include <memory>
#include <mutex>

#include "framework/input/InputMapper.h"

namespace framework {
class Entity;
class Worker;
}  // namespace framework

namespace grelk::gui {

class HudReader;

class InventoryWindowInput : public framework::input::InputMapper {
 public:
  // The reader gives the player's maximum speed (none: the player walks at 0).
  InventoryWindowInput(std::shared_ptr<framework::Processing> processing, std::shared_ptr<framework::Worker> worker,
                       std::shared_ptr<HudReader> reader);
  ~InventoryWindowInput() override;

  void update() override { poll(); }
  void poll();

  void onDPad(const framework::input::GameControllerDPadMessage& message) override;
  void onThumbSticks(const framework::input::GameContollerThumbStickMessage& message) override;
  void onTriggers(const framework::input::GameContollerTriggerMessage& message) override;
  void onButtonPressed(const framework::input::GameControllerButtonsPressedMessage& message) override;

  std::shared_ptr<framework::Entity> getPlayer() const;

 private:
  // The player as the last PlayerCreatedMessage named it; shared with the
  // subscription, which holds no pointer to the mapper.
  struct PlayerSlot {
    std::mutex lock;
    std::shared_ptr<framework::Entity> player;
  };

  std::shared_ptr<HudReader> m_Reader;
  const std::shared_ptr<PlayerSlot> m_PlayerSlot = std::make_shared<PlayerSlot>();
  mutable std::mutex m_Lock;  // the sums; never held while a message is sent
  double m_MoveX = 0.0;
  double m_MoveY = 0.0;
  double m_TurnX = 0.0;
  double m_TurnY = 0.0;
  double m_SpeedFactor = 1.0;
  bool m_Moving = false;
};

}  // namespace grelk::gui
