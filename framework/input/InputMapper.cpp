#include "framework/input/InputMapper.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "framework/Processing.h"

namespace framework::input {

// The own dispatcher and the count of deliveries under way. The relay
// subscriptions hold it by shared pointer, so a delivery that began before
// the mapper's destructor never reaches a freed dispatcher, and the
// destructor waits for such deliveries before the handlers' object goes.
class InputMapper::Relay {
 public:
  Relay() : m_Own(std::make_shared<MessageDispatcher>()) {}

  MessageDispatcher& own() { return *m_Own; }

  void forward(const messages::Message_base& message) {
    m_InFlight.fetch_add(1);
    if (!m_Closed.load()) {
      DeliveryMark mark(this);
      m_Own->send(message);
    }
    m_InFlight.fetch_sub(1);
  }

  // No delivery begins after this; returns once those under way on other
  // threads have ended. A handler that destroys its own mapper is one of
  // them, on this thread, and is not waited for.
  void close() {
    m_Closed.store(true);
    const int ownDepth = deliveriesOnThisThread(this);
    while (m_InFlight.load() > ownDepth) std::this_thread::yield();
  }

 private:
  // The relays this thread is delivering through, innermost last.
  static std::vector<const Relay*>& marks() {
    thread_local std::vector<const Relay*> stack;
    return stack;
  }
  static int deliveriesOnThisThread(const Relay* relay) {
    const auto& stack = marks();
    return static_cast<int>(std::count(stack.begin(), stack.end(), relay));
  }
  struct DeliveryMark {
    explicit DeliveryMark(const Relay* relay) { marks().push_back(relay); }
    ~DeliveryMark() { marks().pop_back(); }
  };

  std::shared_ptr<MessageDispatcher> m_Own;
  std::atomic<bool> m_Closed{false};
  std::atomic<int> m_InFlight{0};
};

template <class M>
void InputMapper::relay() {
  std::shared_ptr<Relay> relay = m_Relay;
  boost::signals2::connection connection =
      m_Processing->getDispatcher().connect<M>([relay](const M& message) { relay->forward(message); });
  keepConnection(connection);
}

InputMapper::InputMapper(std::shared_ptr<Processing> processing, std::shared_ptr<void> handle)
    : m_Processing(std::move(processing)), m_Handle(std::move(handle)), m_Relay(std::make_shared<Relay>()) {
  MessageDispatcher& own = m_Relay->own();
  // The handlers go through the virtual table, so a subclass's overrides
  // are the ones called. They live as long as the own dispatcher.
  own.connect<messages::KeyMessage>([this](const messages::KeyMessage& m) { onKey(m); });
  own.connect<messages::MouseMessage>([this](const messages::MouseMessage& m) { onMouse(m); });
  own.connect<GameControllerDPadMessage>([this](const GameControllerDPadMessage& m) { onDPad(m); });
  own.connect<GameContollerThumbStickMessage>(
      [this](const GameContollerThumbStickMessage& m) { onThumbSticks(m); });
  own.connect<GameContollerTriggerMessage>([this](const GameContollerTriggerMessage& m) { onTriggers(m); });
  own.connect<GameControllerButtonsHeldMessage>(
      [this](const GameControllerButtonsHeldMessage& m) { onButtonHeld(m); });
  own.connect<GameControllerButtonsPressedMessage>(
      [this](const GameControllerButtonsPressedMessage& m) { onButtonPressed(m); });
  own.connect<GameControllerButtonsReleasedMessage>(
      [this](const GameControllerButtonsReleasedMessage& m) { onButtonReleased(m); });
  if (!m_Processing) return;  // nothing to listen to
  relay<messages::KeyMessage>();
  relay<messages::MouseMessage>();
  relay<GameControllerDPadMessage>();
  relay<GameContollerThumbStickMessage>();
  relay<GameContollerTriggerMessage>();
  relay<GameControllerButtonsHeldMessage>();
  relay<GameControllerButtonsPressedMessage>();
  relay<GameControllerButtonsReleasedMessage>();
}

InputMapper::~InputMapper() { detach(); }

void InputMapper::detach() {
  std::vector<boost::signals2::connection> connections;
  {
    std::lock_guard<std::mutex> lock(m_ConnectionsLock);
    connections.swap(m_Connections);
  }
  for (boost::signals2::connection& connection : connections) connection.disconnect();
  m_Relay->close();
  m_Relay->own().clear();
}

void InputMapper::enable() { m_Relay->own().setDisabled(false); }

void InputMapper::disable() { m_Relay->own().setDisabled(true); }

bool InputMapper::isEnabled() const { return !m_Relay->own().isDisabled(); }

void InputMapper::keepConnection(const boost::signals2::connection& connection) {
  std::lock_guard<std::mutex> lock(m_ConnectionsLock);
  m_Connections.push_back(connection);
}

}  // namespace framework::input
