/*
 * Gives the pad tests both ends of the chain: pads whose state a test sets by hand, and a log of
 * the messages that come out. InputRecorder hooks one handler per message type onto the
 * dispatcher, and each handler flattens its message into a Recorded through add(). FakePads
 * answers readPad from slots that connect and disconnect fill and empty. Each of the two classes
 * guards its data with a mutex of its own, since a test may look while another thread polls or
 * sends.
 */
#pragma once
// What the controller and the input mappers send through a Processing, in
// the order it was sent, from whichever thread sent it.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/Processing.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/platform/PadState.h"

namespace padtest {

using framework::input::GameControllerButtons;

// Names the flags one by one, so a flag added to GameControllerButtons goes uncompared until it is
// added here too.
inline bool sameButtons(const GameControllerButtons& a, const GameControllerButtons& b) {
  return a.start == b.start && a.back == b.back && a.leftThumb == b.leftThumb && a.rightThumb == b.rightThumb &&
         a.leftShoulder == b.leftShoulder && a.rightShoulder == b.rightShoulder && a.a == b.a && a.b == b.b &&
         a.x == b.x && a.y == b.y;
}

inline GameControllerButtons onlyA() {
  GameControllerButtons buttons;
  buttons.a = true;
  return buttons;
}

struct Recorded {
  std::uint16_t id = 0;
  // What the four places hold depends on id; a trigger message fills the first two and leaves 0 in
  // the others, and button and click messages leave all four at 0.
  std::array<double, 4> values{};   // sticks, triggers, D-pad flags, cursor offsets
  GameControllerButtons buttons;    // the button messages
};

class InputRecorder {
 public:
  explicit InputRecorder(framework::Processing& processing) {
    namespace in = framework::input;
    auto& bus = processing.getDispatcher();
    m_Connections = {
        bus.connect<in::GameControllerDPadMessage>([this](const in::GameControllerDPadMessage& m) {
          add(m.id, {double(m.isUp()), double(m.isDown()), double(m.isLeft()), double(m.isRight())});
        }),
        bus.connect<in::GameContollerThumbStickMessage>([this](const in::GameContollerThumbStickMessage& m) {
          add(m.id, {m.getLeftX(), m.getLeftY(), m.getRightX(), m.getRightY()});
        }),
        bus.connect<in::GameContollerTriggerMessage>([this](const in::GameContollerTriggerMessage& m) {
          add(m.id, {m.getLeft(), m.getRight(), 0, 0});
        }),
        bus.connect<in::GameControllerButtonsHeldMessage>(
            [this](const in::GameControllerButtonsHeldMessage& m) { add(m.id, {}, m.getButtons()); }),
        bus.connect<in::GameControllerButtonsPressedMessage>(
            [this](const in::GameControllerButtonsPressedMessage& m) { add(m.id, {}, m.getButtons()); }),
        bus.connect<in::GameControllerButtonsReleasedMessage>(
            [this](const in::GameControllerButtonsReleasedMessage& m) { add(m.id, {}, m.getButtons()); }),
        bus.connect<in::SetRelativeMouseCursorPositionMessage>(
            [this](const in::SetRelativeMouseCursorPositionMessage& m) {
              add(m.id, {double(m.getX()), double(m.getY()), double(m.getThird()), double(m.getFourth())});
            }),
        bus.connect<in::InjectLeftMouseClickDownMessage>(
            [this](const in::InjectLeftMouseClickDownMessage& m) { add(m.id, {}); }),
        bus.connect<in::InjectLeftMouseClickUpMessage>(
            [this](const in::InjectLeftMouseClickUpMessage& m) { add(m.id, {}); }),
    };
  }
  ~InputRecorder() {
    // The handlers hold this recorder's address, so they have to be off the dispatcher before the
    // members go.
    for (auto& connection : m_Connections) connection.disconnect();
  }
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Returns a copy made under the lock, so the caller can walk it while more messages arrive.
  std::vector<Recorded> all() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Recorded;
  }
  std::vector<std::uint16_t> ids() const {
    std::vector<std::uint16_t> result;
    // all() takes the lock itself; locking here as well would deadlock, as std::mutex is not
    // recursive. withId() works the same way.
    for (const Recorded& r : all()) result.push_back(r.id);
    return result;
  }
  std::vector<Recorded> withId(std::uint16_t id) const {
    std::vector<Recorded> result;
    for (const Recorded& r : all()) {
      if (r.id == id) result.push_back(r);
    }
    return result;
  }
  std::size_t size() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Recorded.size();
  }
  void clear() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Recorded.clear();
  }

 private:
  // Runs on the sender's thread, so the place in m_Recorded is decided by who gets the lock first.
  void add(std::uint16_t id, std::array<double, 4> values, GameControllerButtons buttons = {}) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Recorded.push_back(Recorded{id, values, buttons});
  }

  mutable std::mutex m_Lock;
  std::vector<Recorded> m_Recorded;
  std::vector<boost::signals2::connection> m_Connections;
};

// Pads set by the test, read by the controller on whichever thread polls.
class FakePads : public framework::platform::PadReader {
 public:
  void connect(int pad, const framework::platform::PadState& state) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // An occupied slot is overwritten, so a test changes a pad's state by calling connect again.
    // The index must lie from 0 to kMaxPads - 1 here and in the other calls.
    m_Pads[static_cast<std::size_t>(pad)] = state;
  }
  void disconnect(int pad) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Pads[static_cast<std::size_t>(pad)].reset();
  }
  int refreshes() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Refreshes;
  }

  void refresh() override {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Only counts: readPad sees a new state at once, with or without a refresh in between.
    ++m_Refreshes;
  }
  bool readPad(int pad, framework::platform::PadState& state) const override {
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto& slot = m_Pads[static_cast<std::size_t>(pad)];
    // An empty slot leaves state as the caller passed it; only the return value tells that no pad
    // is there.
    if (!slot) return false;
    state = *slot;
    return true;
  }

 private:
  mutable std::mutex m_Lock;
  std::array<std::optional<framework::platform::PadState>, framework::platform::kMaxPads> m_Pads;
  int m_Refreshes = 0;
};

inline framework::platform::PadState padPressing(std::uint16_t buttons) {
  framework::platform::PadState state;
  state.buttons = buttons;
  return state;
}

}  // namespace padtest
