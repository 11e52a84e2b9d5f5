#pragma once
// Lets one screen or window give its own meaning to the raw input. The
// mapper subscribes to the key and mouse reports (160, 161) and the game
// controller's six reports (240 to 245) on the Processing, relays each one
// through a dispatcher of its own and calls one virtual handler per type:
//
//   sender --Processing::send--> forward --own dispatcher--> onKey, onDPad, ...
//                                              (nothing while disabled)
//
// Because the relay passes through the own dispatcher, a window mutes its
// mapper as a whole (disable) without touching the subscriptions. Every
// handler runs on the sender's thread: keys and mouse on the window's event
// thread, the controller on "ProcessingWorker"; a subclass that keeps state
// across handlers and update() must allow for both.
#include <boost/signals2/connection.hpp>

#include <memory>
#include <mutex>
#include <vector>

#include "framework/MessageDispatcher.h"
#include "framework/messages/catalogue/InputMessages.h"

namespace framework {
class Processing;
}

namespace framework::input {

class InputMapper {
 public:
  // `handle` is kept for the mapper's life and never read here (menu
  // windows pass their GUI worker, to keep it alive as long as the mapper).
  InputMapper(std::shared_ptr<Processing> processing, std::shared_ptr<void> handle);
  virtual ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // The mapper's per-frame step, called by its window while it is shown.
  virtual void update() = 0;

  virtual void onKey(const messages::KeyMessage&) {}
  virtual void onMouse(const messages::MouseMessage&) {}
  virtual void onDPad(const GameControllerDPadMessage&) {}
  virtual void onThumbSticks(const GameContollerThumbStickMessage&) {}
  virtual void onTriggers(const GameContollerTriggerMessage&) {}
  virtual void onButtonHeld(const GameControllerButtonsHeldMessage&) {}
  virtual void onButtonPressed(const GameControllerButtonsPressedMessage&) {}
  virtual void onButtonReleased(const GameControllerButtonsReleasedMessage&) {}

  // Where subclasses send what they make of the input.
  std::shared_ptr<Processing> getTarget() const { return m_Processing; }

  void enable();
  void disable();
  bool isEnabled() const;

  // Ends `connection` with the mapper (a subclass's own subscriptions).
  void keepConnection(const boost::signals2::connection& connection);

 protected:
  // Ends every subscription and waits for deliveries under way on other
  // threads; no handler is called afterwards. The destructor does it, but
  // by then a subclass's part is gone while a handler of it might still
  // run elsewhere: a subclass calls it first thing in its own destructor.
  void detach();

 private:
  class Relay;

  template <class M>
  void relay();

  std::shared_ptr<Processing> m_Processing;
  std::shared_ptr<void> m_Handle;
  std::shared_ptr<Relay> m_Relay;
  mutable std::mutex m_ConnectionsLock;
  std::vector<boost::signals2::connection> m_Connections;
};

}  // namespace framework::input
