// The pad while the head-up display is shown: sticks and D-pad walk and
// turn the player at each poll (diagonals no faster than straight), one
// brake when the movement stops, the trigger and buttons act at once, and
// nothing reaches a player that does not exist yet.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "framework/Entity.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/gui/InventoryWindowInput.h"
#include "gui/HudFixture.h"
#include "support/ProcessingFixture.h"

namespace {

namespace in = framework::input;
namespace msg = framework::messages;

// The messages that reached the player, as short texts.
class PlayerRecorder {
 public:
  // The handlers capture this, so the recorder must stay at one address and outlive each delivery
  // to the player. One message becomes one text, so the tests can compare the order of arrival as
  // well as the values.
  explicit PlayerRecorder(framework::Entity& player) {
    player.connect<msg::FrictionMessage>([this](const msg::FrictionMessage& m) { add("friction " + num(m.getFactor())); });
    player.connect<msg::WalkMoveMessage>([this](const msg::WalkMoveMessage& m) {
      add("walk " + num(m.getInput().forward) + " " + num(m.getInput().left));
    });
    player.connect<msg::AddRotatePlayerMessage>(
        [this](const msg::AddRotatePlayerMessage& m) { add("turn " + num(m.getHorizontal()) + " " + num(m.getVertical())); });
    player.connect<msg::LeftButtonDownMessage>([this](const msg::LeftButtonDownMessage&) { add("use tool"); });
    player.connect<msg::PreviousSlotMessage>([this](const msg::PreviousSlotMessage&) { add("previous slot"); });
    player.connect<msg::NextSlotMessage>([this](const msg::NextSlotMessage&) { add("next slot"); });
    player.connect<msg::UseItemMessage>([this](const msg::UseItemMessage&) { add("eat"); });
    player.connect<msg::ThrowHeldMessage>([this](const msg::ThrowHeldMessage&) { add("throw"); });
    player.connect<msg::MoveUpMessage>([this](const msg::MoveUpMessage& m) { add("up " + num(m.getValue())); });
  }
  // Swapping hands over the record and leaves it empty, so a check sees just what arrived since
  // the previous take. The tests call this straight after send or poll without waiting, and so
  // rely on delivery being finished when those calls return.
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<std::string> seen;
    seen.swap(m_Seen);
    return seen;
  }

 private:
  // Three decimals let computed speeds be compared as text: 4 / sqrt(2) = 2.82842... becomes
  // "2.828", and rounding noise in the last bits drops out.
  static std::string num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
  }
  void add(std::string text) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Seen.push_back(std::move(text));
  }
  std::mutex m_Lock;
  std::vector<std::string> m_Seen;
};

class PadOnTheHud : public ::testing::Test {
 protected:
  // The mapper goes first, while the processing it was built on still exists; the processing is
  // ended before the recorder and the player are destroyed.
  void TearDown() override {
    mapper.reset();
    EXPECT_TRUE(testsupport::endStoppedProcessing(processing));
  }
  // The entity exists, with the recorder listening, from the fixture's construction on; this
  // message is what makes the mapper send to it. A test can therefore act before this call and
  // prove that nothing goes out.
  void createPlayer() { processing->send(grelk::PlayerCreatedMessage(player)); }

  std::shared_ptr<framework::Processing> processing =
      testsupport::makeProcessing(testsupport::ProcessingStage::Created);
  std::shared_ptr<guitest::FakeHudReader> reader = std::make_shared<guitest::FakeHudReader>();
  std::shared_ptr<grelk::gui::InventoryWindowInput> mapper =
      std::make_shared<grelk::gui::InventoryWindowInput>(processing, nullptr, reader);
  std::shared_ptr<framework::Entity> player =
      std::make_shared<framework::Entity>(framework::Entity::Position(), nullptr);
  // Must stay below player: members are initialised in declaration order, and this one
  // dereferences the pointer at once.
  PlayerRecorder recorder{*player};
};

struct WalkCase {
  const char* name;
  double stickX, stickY;
  bool dpadUp;
  std::vector<std::string> sent;  // at a maximum speed of 4
};

TEST_F(PadOnTheHud, SticksAndDPadWalkNoFasterDiagonallyThanStraight) {
  createPlayer();
  // Stick Y becomes forward and X becomes left, times the speed 4. (0.6, 0.8) has length 1 and
  // gives 3.2 and 2.4; (1, 1) has length 1.414, so each part shrinks to 0.707 and gives 2.828;
  // 0.25 is within the limit and gives 1.
  const std::vector<WalkCase> cases = {
      {"length 1 as it is", 0.6, 0.8, false, {"friction 0.000", "walk 3.200 2.400"}},
      {"a full diagonal scaled to length 1", 1.0, 1.0, false, {"friction 0.000", "walk 2.828 2.828"}},
      {"D-pad up and half a stick forward", 0.0, 0.5, true, {"friction 0.000", "walk 4.000 0.000"}},
      {"a small push as it is", 0.0, 0.25, false, {"friction 0.000", "walk 1.000 0.000"}},
  };
  // The cases share one mapper, so they also show that a poll uses up its input: a D-pad press
  // left over from the third case would push the fourth above 1.
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    processing->send(in::GameContollerThumbStickMessage(c.stickX, c.stickY, 0.0, 0.0));
    if (c.dpadUp) processing->send(in::GameControllerDPadMessage(true, false, false, false));
    mapper->poll();
    EXPECT_EQ(recorder.take(), c.sent);
  }
}

TEST_F(PadOnTheHud, LettingGoBrakesOnceThenNothingUntilTheNextMove) {
  createPlayer();
  processing->send(in::GameContollerThumbStickMessage(0.0, 1.0, 0.0, 0.0));
  mapper->poll();
  recorder.take();
  // The previous poll used up the push and no stick message followed, so this one finds the
  // movement ended and sends the brake.
  mapper->poll();
  EXPECT_EQ(recorder.take(), std::vector<std::string>{"friction 5.000"});
  mapper->poll();
  mapper->poll();
  EXPECT_TRUE(recorder.take().empty());
  // With the left stick at zero a turn goes out alone, without friction or walk. The right stick
  // is scaled by 0.1 and its vertical part changes sign: 2.0 and 1.0 become 0.200 and -0.100.
  processing->send(in::GameContollerThumbStickMessage(0.0, 0.0, 2.0, 1.0));
  mapper->poll();
  EXPECT_EQ(recorder.take(), std::vector<std::string>{"turn 0.200 -0.100"});
}

TEST_F(PadOnTheHud, TheTriggerUsesTheToolOnlyAboveHalf) {
  createPlayer();
  processing->send(in::GameContollerTriggerMessage(0.0, 0.5));
  EXPECT_TRUE(recorder.take().empty());
  processing->send(in::GameContollerTriggerMessage(0.0, 0.51));
  // A second value above half sends again with no release in between, and no poll is needed.
  processing->send(in::GameContollerTriggerMessage(0.0, 0.9));
  EXPECT_EQ(recorder.take(), (std::vector<std::string>{"use tool", "use tool"}));
}

TEST_F(PadOnTheHud, ButtonsActOnThePlayerAndStartOpensTheStartMenu) {
  std::vector<std::pair<std::int32_t, std::int32_t>> commands;
  std::mutex lock;
  processing->getDispatcher().connect<grelk::gui::GuiMessage>([&](const grelk::gui::GuiMessage& m) {
    std::lock_guard<std::mutex> guard(lock);
    commands.emplace_back(m.getCommand(), m.getWindowType());
  });
  in::GameControllerButtons all;
  all.leftShoulder = all.rightShoulder = all.x = all.b = all.a = all.start = all.back = all.leftThumb = true;
  processing->send(in::GameControllerButtonsPressedMessage(all));
  processing->send(in::GameContollerTriggerMessage(0.0, 1.0));
  processing->send(in::GameContollerThumbStickMessage(1.0, 0.0, 0.0, 0.0));
  mapper->poll();
  // Before the player exists nothing is sent, and the collected input stays.
  EXPECT_TRUE(recorder.take().empty());
  EXPECT_TRUE(commands.empty());

  createPlayer();
  // Pressed again because the first press was dropped, not kept: one set of actions arrives. The
  // back and leftThumb flags are set too, but add nothing to either record.
  processing->send(in::GameControllerButtonsPressedMessage(all));
  EXPECT_EQ(recorder.take(), (std::vector<std::string>{"previous slot", "next slot", "eat", "throw", "up 1.000"}));
  EXPECT_EQ(commands, (std::vector<std::pair<std::int32_t, std::int32_t>>{{grelk::gui::GuiData::kShow, 0}}));
  // This walk comes from the stick push sent before the player existed: X 1.0 gives 4.000 to the
  // left.
  mapper->poll();
  EXPECT_EQ(recorder.take(), (std::vector<std::string>{"friction 0.000", "walk 0.000 4.000"}));
}

}  // namespace
