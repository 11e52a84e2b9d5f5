// How the pad reader finds pads in its device folder: named pipes stand in
// for the device nodes, opened by a test opener in place of the evdev one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/platform/EvdevPadReader.h"
#include "tests/input/PadEvents.h"
#include "tests/support/TempFolder.h"

namespace evdev_pad_folder_test {

using namespace framework::platform;
using namespace padtest;

// A device folder whose pads are named pipes; the test keeps each pipe's
// writing end, opened when the reader opens the pad.
class PipeDeviceFolder {
 public:
  // Closes the writing ends that unplug() has not closed already. The reading ends were handed to
  // the devices the opener made.
  ~PipeDeviceFolder() {
    for (const auto& [path, writer] : m_Writers) ::close(writer);
  }

  const std::string& path() const { return m_Folder.path(); }

  // mkfifo fails on a name that exists, so a pad has to be unplugged before it can be plugged in
  // again under the same name; otherwise the test run aborts.
  void plug(const std::string& name) {
    if (::mkfifo((m_Folder / name).c_str(), 0600) != 0) std::abort();
  }
  // Removes the node and closes the writing end, after which the reader finds the end of the file
  // once the pipe is empty. A pad that was never opened has no writing end and only loses its
  // node.
  void unplug(const std::string& name) {
    const std::string path = m_Folder / name;
    ::unlink(path.c_str());
    auto writer = m_Writers.find(path);
    if (writer != m_Writers.end()) {
      ::close(writer->second);
      // Without this, send() would go on finding the closed descriptor, and the destructor would
      // close it a second time.
      m_Writers.erase(writer);
    }
  }
  // False when the reader has not opened the pad.
  bool send(const std::string& name, const std::vector<EvdevEvent>& events) {
    auto writer = m_Writers.find(m_Folder / name);
    if (writer == m_Writers.end()) return false;
    // The events go out in one write, and a failed or short write gives false too.
    const auto size = static_cast<ssize_t>(events.size() * sizeof(EvdevEvent));
    return ::write(writer->second, events.data(), static_cast<std::size_t>(size)) == size;
  }

  // The opener keeps a pointer to this object, so the folder must outlive the reader. The tests
  // declare it first for that reason.
  EvdevPadReader::Opener opener() {
    return [this](const std::string& path) -> std::unique_ptr<EvdevPadDevice> {
      struct stat info {};
      if (::stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) return nullptr;  // not a pad
      // The order matters: without blocking, a pipe opens for reading at once, but opening it for
      // writing fails while nobody has it open for reading.
      const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (reader < 0 || writer < 0) std::abort();
      // This entry is how send() knows that the reader has opened the pad.
      m_Writers[path] = writer;
      return std::make_unique<EvdevPadDevice>(reader, padDecoder(), path);
    };
  }

 private:
  testsupport::TempFolder m_Folder{"tarvok-pad-folder"};
  // Writing ends by full path, from the opening of a pad until its unplug().
  std::map<std::string, int> m_Writers;
};

// Which button each pad reports, pad number by pad number; 0 for no pad.
std::vector<std::uint16_t> buttonsByPad(const EvdevPadReader& reader) {
  // A connected pad with no button down also gives 0, so the tests press a different button on
  // each pad they want to recognise.
  std::vector<std::uint16_t> result;
  for (int pad = 0; pad < kMaxPads; ++pad) {
    PadState state;
    result.push_back(reader.readPad(pad, state) ? state.buttons : 0);
  }
  return result;
}

TEST(EvdevPadFolder, PadsPresentAtTheStartAreNumberedInTheOrderOfTheirDevices) {
  PipeDeviceFolder devices;
  // Plugged in out of order on purpose: as text "event10" sorts before "event2", so the expected
  // order 2, 3, 10 holds only if the numbers are compared. The plain file event1 is refused by the
  // opener and uses up no pad number.
  devices.plug("event10");
  devices.plug("event2");
  devices.plug("event3");
  std::ofstream(devices.path() + "/event1") << "a keyboard, say";
  EvdevPadReader reader(devices.path(), devices.opener());
  // No refresh has run yet, so these sends succeed only if the constructor opened the pads.
  ASSERT_TRUE(devices.send("event2", {key(evdev::kBtnA, true), report()}));
  ASSERT_TRUE(devices.send("event3", {key(evdev::kBtnB, true), report()}));
  ASSERT_TRUE(devices.send("event10", {key(evdev::kBtnX, true), report()}));
  reader.refresh();
  EXPECT_EQ(buttonsByPad(reader), (std::vector<std::uint16_t>{kPadA, kPadB, kPadX, 0}));
}

TEST(EvdevPadFolder, APadPluggedInLaterIsFoundAtTheNextRefresh) {
  PipeDeviceFolder devices;
  EvdevPadReader reader(devices.path(), devices.opener());
  reader.refresh();
  EXPECT_EQ(reader.connectedCount(), 0);
  devices.plug("event7");
  reader.refresh();
  EXPECT_EQ(reader.connectedCount(), 1);
  ASSERT_TRUE(devices.send("event7", {key(evdev::kBtnY, true), report()}));
  reader.refresh();
  EXPECT_EQ(buttonsByPad(reader), (std::vector<std::uint16_t>{kPadY, 0, 0, 0}));
}

TEST(EvdevPadFolder, APadPluggedInAgainUnderTheSameNameIsOpenedAnew) {
  PipeDeviceFolder devices;
  devices.plug("event4");
  EvdevPadReader reader(devices.path(), devices.opener());
  reader.refresh();
  ASSERT_EQ(reader.connectedCount(), 1);
  // No refresh comes between the two calls, so the reader meets the loss of the old node and the
  // arrival of the new one together.
  devices.unplug("event4");
  devices.plug("event4");
  reader.refresh();
  // The count would be 1 even if the reader had kept the old pad. The send below decides it,
  // because unplug() dropped the writing end and only a new call of the opener provides another.
  EXPECT_EQ(reader.connectedCount(), 1);
  ASSERT_TRUE(devices.send("event4", {key(evdev::kBtnA, true), report()})) << "the new node was not opened";
  reader.refresh();
  EXPECT_EQ(buttonsByPad(reader), (std::vector<std::uint16_t>{kPadA, 0, 0, 0}));
}

TEST(EvdevPadFolder, AFifthPadTakesTheNumberThatAPadPulledOutFrees) {
  PipeDeviceFolder devices;
  for (const char* name : {"event1", "event2", "event3", "event4", "event5"}) devices.plug(name);
  EvdevPadReader reader(devices.path(), devices.opener());
  EXPECT_EQ(reader.connectedCount(), 4);
  EXPECT_FALSE(devices.send("event5", {key(evdev::kBtnA, true), report()})) << "a fifth pad was opened";

  // Frees pad number 1. The same refresh must notice the loss and give the number to event5, which
  // has been waiting in the folder since the start.
  devices.unplug("event2");
  reader.refresh();
  EXPECT_EQ(reader.connectedCount(), 4);
  ASSERT_TRUE(devices.send("event5", {key(evdev::kBtnB, true), report()}));
  ASSERT_TRUE(devices.send("event3", {key(evdev::kBtnX, true), report()}));
  reader.refresh();
  // event5 is now pad 1 and event3 is still pad 2. The zeros are event1 and event4, connected but
  // with nothing pressed.
  EXPECT_EQ(buttonsByPad(reader), (std::vector<std::uint16_t>{0, kPadB, kPadX, 0}));
}

}  // namespace evdev_pad_folder_test
