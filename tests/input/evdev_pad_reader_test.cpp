// The pads of the system as the reader keeps them: recorded streams fed
// through pipes in place of device files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <fstream>
#include <memory>
#include <vector>

#include "tests/input/PipePad.h"
#include "framework/platform/EvdevPadReader.h"
#include "tests/support/TempFolder.h"

namespace evdev_pad_reader_test {

using namespace framework::platform;
using namespace padtest;

// A reader on a folder that holds no devices, so that only adopted pads count.
class EvdevPadReaderTest : public ::testing::Test {
 protected:
  // Must stay above m_Reader: members are initialised in the order of their declaration, and the
  // reader needs the folder's path.
  testsupport::TempFolder m_Devices{"tarvok-pads"};
  EvdevPadReader m_Reader{m_Devices.path()};
};

TEST_F(EvdevPadReaderTest, EachPadKeepsItsOwnState) {
  PipePad first;
  PipePad second;
  ASSERT_TRUE(m_Reader.adopt(first.device()));
  ASSERT_TRUE(m_Reader.adopt(second.device()));
  first.send({key(evdev::kBtnA, true), axis(evdev::kAbsX, 32767), report()});
  // Two reports wait for a single refresh, which has to read them both: Y is up again at the end,
  // while the trigger keeps the value from the first report.
  second.send({key(evdev::kBtnY, true), axis(evdev::kAbsRZ, 255), report(), key(evdev::kBtnY, false), report()});
  m_Reader.refresh();

  PadState state;
  ASSERT_TRUE(m_Reader.readPad(0, state));
  EXPECT_EQ(state.buttons, kPadA);
  EXPECT_EQ(state.thumbLX, 32767);
  ASSERT_TRUE(m_Reader.readPad(1, state));
  EXPECT_EQ(state.buttons, 0);
  EXPECT_EQ(state.rightTrigger, 255);
  // `state` still held 32767 from pad 0, so a 0 here also shows that readPad() overwrites what the
  // caller passes in.
  EXPECT_EQ(state.thumbLX, 0);
  // Number 2 is valid but free, while 4 and -1 lie outside the range of pad numbers; all three
  // simply give false.
  EXPECT_FALSE(m_Reader.readPad(2, state));
  EXPECT_FALSE(m_Reader.readPad(4, state));
  EXPECT_FALSE(m_Reader.readPad(-1, state));
}

TEST_F(EvdevPadReaderTest, ARefreshWithNothingNewKeepsTheStateAndReturns) {
  PipePad pad;
  ASSERT_TRUE(m_Reader.adopt(pad.device()));
  pad.send({key(evdev::kBtnB, true), report()});
  m_Reader.refresh();
  m_Reader.refresh();  // the pipe is empty: a blocking read would hang here
  PadState state;
  ASSERT_TRUE(m_Reader.readPad(0, state));
  // The second refresh brought no report, so B can only come from the state kept since the first.
  EXPECT_EQ(state.buttons, kPadB);
}

TEST_F(EvdevPadReaderTest, AnEventSplitBetweenTwoReadsIsPutTogether) {
  PipePad pad;
  ASSERT_TRUE(m_Reader.adopt(pad.device()));
  const std::vector<EvdevEvent> events{key(evdev::kBtnX, true), report()};
  const char* bytes = reinterpret_cast<const char*>(events.data());
  // Ends the first part inside the key event. With events of 24 bytes, the first read gets 15
  // bytes and the second 48 - 15 = 33: the missing 9 and the whole report.
  const std::size_t cut = sizeof(EvdevEvent) / 2 + 3;
  pad.sendBytes(bytes, cut);
  m_Reader.refresh();
  PadState state;
  ASSERT_TRUE(m_Reader.readPad(0, state));
  // Half an event changes nothing and does not count as a lost pad.
  EXPECT_EQ(state.buttons, 0);
  pad.sendBytes(bytes + cut, events.size() * sizeof(EvdevEvent) - cut);
  m_Reader.refresh();
  ASSERT_TRUE(m_Reader.readPad(0, state));
  // X appears only if the reader kept the first part and joined the rest to it. Otherwise every
  // later event would be read from the wrong offset.
  EXPECT_EQ(state.buttons, kPadX);
}

TEST_F(EvdevPadReaderTest, AnOverflowOnAFileWithoutDeviceStateGoesOnFromTheNextReport) {
  PipePad pad;
  ASSERT_TRUE(m_Reader.adopt(pad.device()));
  // A pipe cannot be asked which keys are down, so the reader has no state to resync from. The
  // press of B falls between the overflow and the next report and is lost.
  pad.send({key(evdev::kBtnA, true), report(), dropped(), key(evdev::kBtnB, true), report()});
  m_Reader.refresh();
  PadState state;
  ASSERT_TRUE(m_Reader.readPad(0, state));
  EXPECT_EQ(state.buttons, kPadA);
  pad.send({key(evdev::kBtnX, true), report()});
  m_Reader.refresh();
  ASSERT_TRUE(m_Reader.readPad(0, state));
  // A is still down because the state from before the overflow was kept, and X shows that decoding
  // goes on after the report that ended the gap.
  EXPECT_EQ(state.buttons, kPadA | kPadX);
}

TEST_F(EvdevPadReaderTest, APadPulledOutFreesItsNumberAndTheOthersKeepTheirs) {
  std::array<PipePad, 3> pads;
  for (PipePad& pad : pads) ASSERT_TRUE(m_Reader.adopt(pad.device()));
  pads[0].send({key(evdev::kBtnA, true), report()});
  pads[2].send({key(evdev::kBtnB, true), report()});
  // The reader learns of this only in the refresh below, so until then number 1 is still taken.
  pads[1].unplug();
  m_Reader.refresh();

  PadState state;
  EXPECT_EQ(m_Reader.connectedCount(), 2);
  EXPECT_FALSE(m_Reader.readPad(1, state));
  ASSERT_TRUE(m_Reader.readPad(0, state));
  EXPECT_EQ(state.buttons, kPadA);
  // The third pad stays number 2 and does not move down into the gap.
  ASSERT_TRUE(m_Reader.readPad(2, state));
  EXPECT_EQ(state.buttons, kPadB);

  PipePad replacement;
  // Numbers 1 and 3 are both free now, and the new pad takes the lower one.
  ASSERT_TRUE(m_Reader.adopt(replacement.device()));
  replacement.send({key(evdev::kBtnY, true), report()});
  m_Reader.refresh();
  ASSERT_TRUE(m_Reader.readPad(1, state));
  EXPECT_EQ(state.buttons, kPadY);
}

TEST_F(EvdevPadReaderTest, TakesFourPadsAtMost) {
  std::array<PipePad, 5> pads;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(m_Reader.adopt(pads[static_cast<std::size_t>(i)].device()));
  // With all four numbers taken, the fifth pad is refused and none of the others gives way.
  EXPECT_FALSE(m_Reader.adopt(pads[4].device()));
  EXPECT_EQ(m_Reader.connectedCount(), 4);
}

// No opener is passed, so the reader's own way of opening devices is tested. The pipe has no
// writer, and opening it for reading in blocking mode would hang the test.
TEST(EvdevPadReaderFolders, FilesThatAreNotPadsAreNotTakenForPads) {
  testsupport::TempFolder devices{"tarvok-pads"};
  std::ofstream(devices / "event0") << "not a device";
  ASSERT_EQ(::mkfifo((devices / "event1").c_str(), 0600), 0);
  EvdevPadReader reader(devices.path());
  // Named like a device after the reader began to watch the folder.
  std::ofstream(devices / "event2") << "not a device either";
  reader.refresh();
  EXPECT_EQ(reader.connectedCount(), 0);
  PadState state;
  EXPECT_FALSE(reader.readPad(0, state));
}

// Both the constructor and refresh() must cope with a folder that cannot be listed or watched, and
// simply report no pads.
TEST(EvdevPadReaderFolders, NoDeviceFolderMeansNoPad) {
  EvdevPadReader reader("/nonexistent/tarvok/input");
  reader.refresh();
  EXPECT_EQ(reader.connectedCount(), 0);
}

}  // namespace evdev_pad_reader_test
