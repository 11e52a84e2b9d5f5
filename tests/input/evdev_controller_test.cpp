// From recorded evdev streams to the controller's reports: the pad reader
// and the game controller together, as the game polls them.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "framework/input/XInputController.h"
#include "framework/platform/EvdevPadReader.h"
#include "tests/input/InputRecorder.h"
#include "tests/input/PipePad.h"
#include "tests/support/ProcessingFixture.h"
#include "tests/support/TempFolder.h"

namespace evdev_controller_test {

using namespace framework::platform;
using namespace padtest;

// One pad's stream, polled once, and the reports it must give.
struct StreamReports {
  const char* name;
  std::vector<EvdevEvent> events;
  std::array<double, 4> dpad;      // up, down, left, right
  std::array<double, 4> sticks;    // left x, left y, right x, right y
  std::array<double, 2> triggers;  // left, right
  // There is no field for released: with a single poll there is no earlier state to let go of, so
  // the test expects false for every row.
  bool heldA, pressedA;
};

class EvdevToReports : public ::testing::TestWithParam<StreamReports> {
 protected:
  void TearDown() override { EXPECT_TRUE(testsupport::endStoppedProcessing(m_Processing)); }

  // The tests put nothing in this folder, so the pad polled is the one handed over through adopt.
  testsupport::TempFolder m_NoDevices{"tarvok-pads"};
  std::shared_ptr<framework::Processing> m_Processing =
      testsupport::makeProcessing(testsupport::ProcessingStage::Created);
};

TEST_P(EvdevToReports, OnePollGivesTheShapedReportsOfTheStream) {
  const StreamReports& c = GetParam();
  auto reader = std::make_shared<EvdevPadReader>(m_NoDevices.path());
  PipePad pad;
  ASSERT_TRUE(reader->adopt(pad.device()));
  pad.send(c.events);
  InputRecorder recorder(*m_Processing);
  framework::input::XInputController controller(m_Processing, reader);
  controller.poll();

  const std::vector<Recorded> sent = recorder.all();
  // The checks below go by index, so count and order must hold first: D-pad, sticks, triggers,
  // held, pressed, released. Released has the lower id, 244, but comes after pressed, 245.
  ASSERT_EQ(recorder.ids(), (std::vector<std::uint16_t>{240, 241, 242, 243, 245, 244})) << c.name;
  EXPECT_EQ(sent[0].values, c.dpad) << c.name;
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(sent[1].values[i], c.sticks[i], 5e-5) << c.name << " stick " << i;
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(sent[2].values[i], c.triggers[i], 1e-6) << c.name << " trigger " << i;
  EXPECT_EQ(sent[3].buttons.a, c.heldA) << c.name;
  EXPECT_EQ(sent[4].buttons.a, c.pressedA) << c.name;
  EXPECT_FALSE(sent[5].buttons.a) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, EvdevToReports,
    ::testing::Values(
        StreamReports{"a pad at rest", {report()}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}, false, false},
        StreamReports{"A down", {key(evdev::kBtnA, true), report()}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}, true, true},
        StreamReports{"A down and up before the poll",
                      {key(evdev::kBtnA, true), report(), key(evdev::kBtnA, false), report()},
                      {0, 0, 0, 0},
                      {0, 0, 0, 0},
                      {0, 0},
                      false,
                      false},
        // evdev's y grows downward: -32768 is up, full deflection both
        // ways renormalised to length 1.
        StreamReports{"left stick up and right",
                      {axis(evdev::kAbsX, 32767), axis(evdev::kAbsY, -32768), report()},
                      {0, 0, 0, 0},
                      {0.707107, 0.707107, 0, 0},
                      {0, 0},
                      false,
                      false},
        StreamReports{"right stick a little down",
                      {axis(evdev::kAbsRY, 15000), report()},
                      {0, 0, 0, 0},
                      {0, 0, 0, -0.171468},
                      {0, 0},
                      false,
                      false},
        StreamReports{"a stick inside the dead zone",
                      {axis(evdev::kAbsX, 9000), report()},
                      {0, 0, 0, 0},
                      {0, 0, 0, 0},
                      {0, 0},
                      false,
                      false},
        StreamReports{"triggers half and full",
                      {axis(evdev::kAbsZ, 128), axis(evdev::kAbsRZ, 255), report()},
                      {0, 0, 0, 0},
                      {0, 0, 0, 0},
                      {0.126537, 1},
                      false,
                      false},
        StreamReports{"hat up and left",
                      {axis(evdev::kAbsHat0X, -1), axis(evdev::kAbsHat0Y, -1), report()},
                      {1, 0, 1, 0},
                      {0, 0, 0, 0},
                      {0, 0},
                      false,
                      false},
        StreamReports{"a change without its report is not seen yet",
                      {key(evdev::kBtnA, true), axis(evdev::kAbsZ, 255)},
                      {0, 0, 0, 0},
                      {0, 0, 0, 0},
                      {0, 0},
                      false,
                      false}));

TEST(EvdevController, APadPulledOutWithAHeldReleasesItAndThenSendsNothing) {
  testsupport::TempFolder noDevices{"tarvok-pads"};
  std::shared_ptr<framework::Processing> processing =
      testsupport::makeProcessing(testsupport::ProcessingStage::Created);
  {
    auto reader = std::make_shared<EvdevPadReader>(noDevices.path());
    PipePad pad;
    ASSERT_TRUE(reader->adopt(pad.device()));
    pad.send({key(evdev::kBtnA, true), report()});
    InputRecorder recorder(*processing);
    framework::input::XInputController controller(processing, reader);
    controller.poll();
    // Makes sure the press was seen; otherwise there would be nothing to release later.
    ASSERT_EQ(recorder.withId(245).size(), 1u);
    // From here on the list holds only what follows the unplugging.
    recorder.clear();

    // Closing the writing end makes a read of the empty pipe return 0, end of file, instead of
    // failing with EAGAIN; that is what sets a pad that is gone apart from a quiet one.
    pad.unplug();
    controller.poll();
    // The second poll shows that the release is sent once; 244 alone also means that no D-pad,
    // stick or trigger messages come for a missing pad.
    controller.poll();
    ASSERT_EQ(recorder.ids(), std::vector<std::uint16_t>{244});
    // The release names the button that was held, A and no other.
    EXPECT_TRUE(sameButtons(recorder.all()[0].buttons, onlyA()));
    EXPECT_EQ(reader->connectedCount(), 0);
  }
  // The inner block has already destroyed the controller, the recorder and the pad, so the
  // processing is ended after its users are gone.
  EXPECT_TRUE(testsupport::endStoppedProcessing(processing));
}

}  // namespace evdev_controller_test
