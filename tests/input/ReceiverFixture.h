/*
 * Drives an input receiver from the test thread and gathers what comes out of it as text lines and
 * key reports. SetUp puts a fresh Processing into the Gamestate singleton, hooks handlers onto its
 * dispatcher and makes the receiver; a test that needs a player calls makePlayer itself. Events go
 * in through key() and mouse(), and the handlers write to log, keys or mice on whichever thread
 * delivers the message. When player messages come from the worker, call drainKeys() before reading
 * the log, or lines may still be missing. TearDown stops that worker before it lets go of the
 * receiver.
 */
#pragma once
// A window event receiver with a stand-in window (active or not), a fake
// cursor, a recording player and a recording message bus. Everything the
// game hears lands in one ordered log, each line tagged with where it went:
//   "@here"    on the player's dispatcher, on the thread that fed the event,
//   "@Keys"    on the player's dispatcher, from the worker "Keys",
//   "@bus"     through the Processing (the menus' dispatcher),
//   "@display" a display switch.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "framework/platform/ThreadName.h"
#include "game/input/DisplaySwitches.h"
#include "game/input/EventReceiver.h"
#include "game/input/EventReceiverKeyBindings.h"
#include "tests/support/ProcessingFixture.h"

namespace inputtest {

namespace msg = framework::messages;

// A cursor over an 800 x 600 window.
class FakeCursor : public grelk::WindowCursor {
 public:
  grelk::CursorPoint position() const override { return m_At; }
  void moveTo(int x, int y) override { m_At = {x, y}; }
  void moveToCentre() override { m_At = {400, 300}; }
  void setVisible(bool) override {}

 private:
  grelk::CursorPoint m_At;
};

// The window stands in through isWindowReady; injected clicks are kept.
class TestReceiver : public grelk::EventReceiverClass {
 public:
  std::atomic<bool> windowReady{true};
  std::vector<bool> injected;  // the test thread only

 protected:
  bool isWindowReady() const override { return windowReady.load(); }
  void postLeftMouse(bool down) override { injected.push_back(down); }
};

// Filled by position in SetUp, so the order of the fields matters: pressed, key, shift, control,
// repeat.
struct KeyReport {
  bool pressed;
  int key;
  bool shift;
  bool control;
  bool repeat;
  bool operator==(const KeyReport& o) const {
    return pressed == o.pressed && key == o.key && shift == o.shift && control == o.control && repeat == o.repeat;
  }
};

// GoogleTest prints values through this when a comparison fails: {true, 65, true, false, false}
// reads "down 65 shift".
inline std::ostream& operator<<(std::ostream& out, const KeyReport& r) {
  return out << (r.pressed ? "down " : "up ") << r.key << (r.shift ? " shift" : "") << (r.control ? " control" : "")
             << (r.repeat ? " repeat" : "");
}

// Lines from any thread, in arrival order.
class GameLog {
 public:
  void add(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Lines.push_back(line);
  }
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Lines;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Lines.clear();
  }

 private:
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Lines;
};

class RecordingDisplay : public grelk::DisplaySwitches {
 public:
  // Keeps a reference, so the log has to outlive the display.
  explicit RecordingDisplay(GameLog& log) : m_Log(log) {}
  void toggleAlternateView() override { m_Log.add("alternate view @display"); }
  void toggleDebugText() override { m_Log.add("debug text @display"); }
  void toggleEffects() override { m_Log.add("effects @display"); }
  void takeScreenshot() override { m_Log.add("screenshot @display"); }

 private:
  GameLog& m_Log;
};

// Numbers as a person writes them: 1, 0.8, 0.25.
template <class T>
std::string text(const T& value) {
  // A stream drops trailing zeros, where std::to_string would turn 0.8 into 0.800000. A bool comes
  // out as 1 or 0.
  std::ostringstream out;
  out << value;
  return out.str();
}

// Overload resolution prefers this to the template for a vector; the parts then go through the
// template, giving text such as "(0 0.5 0 1)".
inline std::string text(const framework::Vector4d& v) {
  return "(" + text(v.x) + " " + text(v.y) + " " + text(v.z) + " " + text(v.w) + ")";
}

class ReceiverFixture : public testing::Test {
 protected:
  void SetUp() override {
    processing = testsupport::makeProcessing(testsupport::ProcessingStage::Created);
    grelk::Gamestate::get().setProcessing(processing);
    // The returned connections are not kept, so these handlers stay on for as long as the
    // dispatcher lives.
    framework::MessageDispatcher& bus = processing->getDispatcher();
    bus.connect<msg::KeyMessage>([this](const msg::KeyMessage& m) {
      // A message may arrive on another thread while the test calls takeKeys, so both sides take
      // the lock.
      std::lock_guard<std::mutex> lock(m_Mutex);
      keys.push_back({m.isPressed(), m.getKey(), m.isShift(), m.isControl(), m.isRepeat()});
    });
    bus.connect<msg::MouseMessage>([this](const msg::MouseMessage& m) {
      std::lock_guard<std::mutex> lock(m_Mutex);
      mice.push_back(m);
    });
    bus.connect<grelk::gui::GuiMessage>([this](const grelk::gui::GuiMessage& m) {
      log.add("gui " + text(m.getCommand()) + " " + text(m.getWindowType()) + " @bus");
    });
    bus.connect<msg::ResumePlayMessage>([this](const msg::ResumePlayMessage&) { log.add("resume @bus"); });
    bus.connect<msg::LeavePlayMessage>([this](const msg::LeavePlayMessage&) { log.add("leave @bus"); });
    receiver = std::make_shared<TestReceiver>();
    receiver->setCursor(cursor);
  }

  void TearDown() override {
    // Stopped first, because a job still running there can end in handlers that write to the log
    // and read the fixture.
    receiver->stopWorker();
    receiver.reset();
    grelk::Gamestate::shutdown();
  }

  // Where a player's handler runs: "here" on the thread that fed the event.
  std::string where() const {
    // Compares with the thread that built the fixture, which GoogleTest also uses for SetUp and
    // the test body. A handler on the worker "Keys" gives " @Keys".
    if (std::this_thread::get_id() == m_TestThread) return " @here";
    return " @" + framework::platform::currentThreadName();
  }

  void makePlayer() {
    player = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
    player->connect<msg::AddRotatePlayerMessage>([this](const msg::AddRotatePlayerMessage& m) {
      log.add("turn " + std::to_string(m.getHorizontal()) + " " + std::to_string(m.getVertical()) + where());
    });
    connectKeys<msg::LeftButtonDownMessage>("left");
    connectKeys<msg::RightButtonDownMessage>("right");
    connectKeys<msg::ToggleThirdPersonMessage>("camera");
    connectKeys<msg::RightDragMessage>("drag");
    connectKeys<msg::LeftButtonHeldMessage>("leftheld");
    connectKeys<msg::PreviousSlotMessage>("wheelup");
    connectKeys<msg::NextSlotMessage>("wheeldown");
    connectMove<msg::MoveForwardMessage>("forward");
    connectMove<msg::MoveBackwardMessage>("backward");
    connectMove<msg::MoveLeftMessage>("strafe left");
    connectMove<msg::MoveRightMessage>("strafe right");
    connectMove<msg::MoveUpMessage>("up");
    connectMove<msg::MoveDownMessage>("down");
    connectMove<msg::MoveSpeedFactorMessage>("speed");
    connectVector<msg::FrictionMessage>("friction");
    connectVector<msg::ThrowHeldMessage>("throw");
    player->connect<msg::FlyUsingFuelMessage>(
        [this](const msg::FlyUsingFuelMessage& m) { log.add("fly " + text(m.isFlying()) + where()); });
    player->connect<msg::SelectSlotMessage>(
        [this](const msg::SelectSlotMessage& m) { log.add("slot " + text(m.getId()) + where()); });
    player->connect<msg::UseItemMessage>([this](const msg::UseItemMessage&) { log.add("use" + where()); });
    player->connect<msg::ExploreKeyMessage>([this](const msg::ExploreKeyMessage&) { log.add("explore" + where()); });
    // Handed over last, so the handlers are in place before anyone can reach the player through
    // Gamestate.
    grelk::Gamestate::get().setPlayer(player);
  }

  template <class M>
  void connectKeys(const std::string& name) {
    // name is captured by value, as the handler outlives this call. A message with 1, 0, 0
    // connected as "left" and sent from the test thread logs "left 1 0 0 @here".
    player->connect<M>([this, name](const M& m) {
      log.add(name + " " + text(m.getFirst()) + " " + text(m.getSecond()) + " " + text(m.getThird()) + where());
    });
  }
  template <class M>
  void connectMove(const std::string& name) {
    player->connect<M>([this, name](const M& m) { log.add(name + " " + text(m.getValue()) + where()); });
  }
  template <class M>
  void connectVector(const std::string& name) {
    player->connect<M>([this, name](const M& m) {
      log.add(name + " " + text(m.getFactor()) + " " + text(m.getVector()) + where());
    });
  }

  // Everything posted to "Keys" so far has run.
  void drainKeys() {
    if (auto keysWorker = receiver->getKeysWorker()) {
      // An empty job waits its turn behind those already posted, so its return means they are
      // done. With no worker there is nothing to wait for. ASSERT_TRUE leaves only this helper
      // when it fails; the test body goes on.
      ASSERT_TRUE(keysWorker->invokeAndWait([] {}));
    }
  }

  static irr::SEvent keyEvent(int code, bool down, bool shift = false, bool control = false) {
    // irr::SEvent keeps its inputs in a union and does not clear them, so a field left out here
    // would hold garbage.
    irr::SEvent event;
    event.EventType = irr::EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = static_cast<irr::EKEY_CODE>(code);
    event.KeyInput.PressedDown = down;
    event.KeyInput.Shift = shift;
    event.KeyInput.Control = control;
    event.KeyInput.Char = 0;
    return event;
  }

  void key(int code, bool down, bool shift = false, bool control = false) {
    // Irrlicht takes true from OnEvent to mean the event is used up; false lets it go on to the
    // GUI, and each key fed here must come back that way.
    EXPECT_FALSE(receiver->OnEvent(keyEvent(code, down, shift, control)));
  }

  // A mouse event at the cursor's place, which moves there first.
  void mouse(irr::s32 x, irr::s32 y, irr::u32 buttons = 0, irr::f32 wheel = 0.0f) {
    cursor->moveTo(x, y);
    irr::SEvent event;
    event.EventType = irr::EET_MOUSE_INPUT_EVENT;
    event.MouseInput.X = x;
    event.MouseInput.Y = y;
    event.MouseInput.Wheel = wheel;
    event.MouseInput.Shift = false;
    event.MouseInput.Control = false;
    event.MouseInput.ButtonStates = buttons;
    // Button and wheel changes come as moves too; they show only in ButtonStates and Wheel.
    event.MouseInput.Event = irr::EMIE_MOUSE_MOVED;
    EXPECT_FALSE(receiver->OnEvent(event));
  }

  // The game's own key bindings, switching the recording display; Escape
  // resumes play while gameRunning holds.
  std::shared_ptr<grelk::EventReceiverKeyBindings> makeGameBindings() {
    grelk::EventReceiverKeyBindings::Links links;
    links.receiver = receiver;
    links.display = std::make_shared<RecordingDisplay>(log);
    // Asked afresh at each call, so a test can change gameRunning after the bindings are made. The
    // lambda holds the fixture's address, so the bindings must not be used after it is gone.
    links.isGameRunning = [this] { return gameRunning.load(); };
    return std::make_shared<grelk::EventReceiverKeyBindings>(links);
  }

  // Mouse look on, cursor at the centre (400, 300).
  void lookAround() {
    receiver->setMouseLook(true);
    // From here a mouse(410, 295) lies 10 to the right of the centre and 5 above it.
    receiver->updateMouseLook();
  }

  std::vector<KeyReport> takeKeys() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<KeyReport> taken;
    // Leaves keys empty, so the next call returns only what came since; mouseCount() in contrast
    // takes nothing away.
    taken.swap(keys);
    return taken;
  }
  std::size_t mouseCount() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return mice.size();
  }

  std::shared_ptr<FakeCursor> cursor = std::make_shared<FakeCursor>();
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<TestReceiver> receiver;
  std::shared_ptr<framework::Entity> player;
  GameLog log;
  std::atomic<bool> gameRunning{true};
  // Guards keys and mice; log has a mutex of its own.
  std::mutex m_Mutex;
  std::vector<KeyReport> keys;
  std::vector<msg::MouseMessage> mice;

 private:
  std::thread::id m_TestThread = std::this_thread::get_id();
};

}  // namespace inputtest
