// The menus' default mapper: the left stick moves the cursor, A clicks.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "framework/input/DefaultInputMapper.h"
#include "tests/input/InputRecorder.h"
#include "tests/support/ProcessingFixture.h"

namespace default_input_mapper_test {

namespace in = framework::input;
using padtest::InputRecorder;

class DefaultInputMapperTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The mapper and the recorder both work through m_Processing, so they go before it is ended.
    m_Mapper.reset();
    m_Recorder.reset();
    EXPECT_TRUE(testsupport::endStoppedProcessing(m_Processing));
  }

  // What the mapper sent, without the reports the test itself sent.
  std::vector<padtest::Recorded> requests() const {
    std::vector<padtest::Recorded> result;
    for (const padtest::Recorded& r : m_Recorder->all()) {
      // The recorder hears the test's own stick and button messages as well, since they pass
      // through the same Processing. These three ids are the mapper's: 224 the cursor offset, 227
      // and 228 the left button down and up.
      if (r.id == 224 || r.id == 227 || r.id == 228) result.push_back(r);
    }
    return result;
  }

  // Declared first because the two members below are built from it; members are initialised in the
  // order of declaration.
  std::shared_ptr<framework::Processing> m_Processing =
      testsupport::makeProcessing(testsupport::ProcessingStage::Created);
  std::unique_ptr<InputRecorder> m_Recorder = std::make_unique<InputRecorder>(*m_Processing);
  std::unique_ptr<in::DefaultInputMapper> m_Mapper =
      std::make_unique<in::DefaultInputMapper>(m_Processing, std::make_shared<int>(0));
};

struct StickCase {
  double leftX, leftY, rightX, rightY;
  // When false, nothing may be sent, and dx and dy are not looked at.
  bool sends;
  std::int32_t dx, dy;
};

class CursorTable : public DefaultInputMapperTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(CursorTable, TheLeftStickMovesTheCursor) {
  const StickCase& c = GetParam();
  m_Processing->send(in::GameContollerThumbStickMessage(c.leftX, c.leftY, c.rightX, c.rightY));
  const std::vector<padtest::Recorded> sent = requests();
  if (!c.sends) {
    EXPECT_TRUE(sent.empty());
    return;
  }
  // Stops the test here on a wrong count, since sent[0] would not exist in an empty list.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, 224);
  EXPECT_EQ(sent[0].values, (std::array<double, 4>{double(c.dx), double(c.dy), 0, 0}));
}

// Each expected offset is the left stick times 1000 with the sign of y turned: -0.5 and -0.25 give
// -500 and 250. 0.9999 makes 999.9 and must give 999, and -0.9999 must give -999, so the cut is
// towards zero rather than down. 0.0000147 makes 0.0147, which is cut to 0 and still sent.
INSTANTIATE_TEST_SUITE_P(
    Sticks, CursorTable,
    ::testing::Values(StickCase{0, 0, 0, 0, false, 0, 0},
                      StickCase{0, 0, 1, -1, false, 0, 0},  // the right stick is not the cursor's
                      StickCase{1, 0, 0, 0, true, 1000, 0},
                      StickCase{0, 1, 0, 0, true, 0, -1000},  // up moves the cursor up the screen
                      StickCase{-0.5, -0.25, 0, 0, true, -500, 250},
                      StickCase{0.9999, 0, 0, 0, true, 999, 0},  // truncated, not rounded
                      StickCase{-0.9999, 0, 0, 0, true, -999, 0},
                      // Tested before scaling: a tiny push still sends, an offset of 0.
                      StickCase{0.0000147, 0, 0, 0, true, 0, 0}));

struct ButtonCase {
  // A pointer to member, so one test body can set a different flag for each row.
  bool in::GameControllerButtons::*flag;
  bool clicks;
};

class ButtonTable : public DefaultInputMapperTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTable, OnlyAPressesAndReleasesTheLeftButton) {
  in::GameControllerButtons buttons;
  buttons.*(GetParam().flag) = true;
  m_Processing->send(in::GameControllerButtonsHeldMessage(buttons));
  m_Processing->send(in::GameControllerButtonsPressedMessage(buttons));
  m_Processing->send(in::GameControllerButtonsReleasedMessage(buttons));
  std::vector<std::uint16_t> ids;
  for (const padtest::Recorded& r : requests()) ids.push_back(r.id);
  // One down and one up for three messages: if Held clicked too, a second 227 would turn up.
  // Comparing whole lists also checks that down comes before up.
  const std::vector<std::uint16_t> clicks{227, 228};
  EXPECT_EQ(ids, GetParam().clicks ? clicks : std::vector<std::uint16_t>());
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonTable,
                         ::testing::Values(ButtonCase{&in::GameControllerButtons::a, true},
                                           ButtonCase{&in::GameControllerButtons::b, false},
                                           ButtonCase{&in::GameControllerButtons::x, false},
                                           ButtonCase{&in::GameControllerButtons::y, false},
                                           ButtonCase{&in::GameControllerButtons::leftShoulder, false},
                                           ButtonCase{&in::GameControllerButtons::rightShoulder, false},
                                           ButtonCase{&in::GameControllerButtons::leftThumb, false},
                                           ButtonCase{&in::GameControllerButtons::rightThumb, false},
                                           ButtonCase{&in::GameControllerButtons::start, false},
                                           ButtonCase{&in::GameControllerButtons::back, false}));

// The values are far from rest, so a mapper that reacted to them would show; requests() leaves out
// the D-pad and trigger messages that the recorder hears from the test itself.
TEST_F(DefaultInputMapperTest, KeysMouseDPadAndTriggersAreIgnored) {
  m_Processing->send(framework::messages::KeyMessage(true, 13, false, false, false));
  m_Processing->send(framework::messages::MouseMessage(5, 5, 1, 1, 1.0, true, false, false));
  m_Processing->send(in::GameControllerDPadMessage(true, false, true, false));
  m_Processing->send(in::GameContollerTriggerMessage(1, 1));
  EXPECT_TRUE(requests().empty());
}

TEST_F(DefaultInputMapperTest, AHiddenWindowsMapperSendsNothing) {
  // With the mapper enabled these messages would give 224, 227 and 228, as the tables above show,
  // so the empty list is down to disable().
  m_Mapper->disable();
  m_Processing->send(in::GameContollerThumbStickMessage(1, 1, 0, 0));
  m_Processing->send(in::GameControllerButtonsPressedMessage(padtest::onlyA()));
  m_Processing->send(in::GameControllerButtonsReleasedMessage(padtest::onlyA()));
  EXPECT_TRUE(requests().empty());
}

}  // namespace default_input_mapper_test
