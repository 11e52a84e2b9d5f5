/*
 * Opens an evdev file, accepts it only when its capability bits look like a pad's, and feeds its
 * bytes to an EvdevPadDecoder. open() gives the decoder its axis ranges first and then reads the
 * current state through resyncFromDevice(), which asks only for axes that have a range. From then
 * on drain() cuts the byte stream into whole events and applies them one by one, reading the whole
 * state again when the decoder asks. Bytes of an unfinished event wait in m_Partial.
 */
#include "framework/platform/EvdevPadDevice.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

namespace framework::platform {

// The pad reader's own copies of the kernel's codes and event layout.
static_assert(sizeof(EvdevEvent) == sizeof(input_event));
// drain() copies raw bytes straight into an EvdevEvent, so its fields must sit at the kernel's
// offsets; a mismatch stops the build.
static_assert(offsetof(EvdevEvent, type) == offsetof(input_event, type));
static_assert(offsetof(EvdevEvent, code) == offsetof(input_event, code));
static_assert(offsetof(EvdevEvent, value) == offsetof(input_event, value));
static_assert(evdev::kEvSyn == EV_SYN && evdev::kEvKey == EV_KEY && evdev::kEvAbs == EV_ABS);
static_assert(evdev::kSynReport == SYN_REPORT && evdev::kSynDropped == SYN_DROPPED);
static_assert(evdev::kBtnJoystick == BTN_JOYSTICK && evdev::kBtnGamepad == BTN_GAMEPAD);
static_assert(evdev::kBtnA == BTN_A && evdev::kBtnB == BTN_B && evdev::kBtnX == BTN_X && evdev::kBtnY == BTN_Y);
static_assert(evdev::kBtnTL == BTN_TL && evdev::kBtnTR == BTN_TR && evdev::kBtnTL2 == BTN_TL2 &&
              evdev::kBtnTR2 == BTN_TR2);
static_assert(evdev::kBtnSelect == BTN_SELECT && evdev::kBtnStart == BTN_START && evdev::kBtnMode == BTN_MODE);
static_assert(evdev::kBtnThumbL == BTN_THUMBL && evdev::kBtnThumbR == BTN_THUMBR);
static_assert(evdev::kBtnDPadUp == BTN_DPAD_UP && evdev::kBtnDPadDown == BTN_DPAD_DOWN &&
              evdev::kBtnDPadLeft == BTN_DPAD_LEFT && evdev::kBtnDPadRight == BTN_DPAD_RIGHT);
static_assert(evdev::kAbsX == ABS_X && evdev::kAbsY == ABS_Y && evdev::kAbsZ == ABS_Z && evdev::kAbsRX == ABS_RX &&
              evdev::kAbsRY == ABS_RY && evdev::kAbsRZ == ABS_RZ);
static_assert(evdev::kAbsGas == ABS_GAS && evdev::kAbsBrake == ABS_BRAKE && evdev::kAbsHat0X == ABS_HAT0X &&
              evdev::kAbsHat0Y == ABS_HAT0Y && evdev::kAbsMisc == ABS_MISC && evdev::kAbsCount == ABS_CNT);

namespace {

// Only these axes are ever given a range, and the decoder ignores an axis without one, so a new
// axis must be added here too.
constexpr std::uint16_t kReadAxes[] = {ABS_X, ABS_Y, ABS_RX, ABS_RY, ABS_Z, ABS_RZ,
                                       ABS_GAS, ABS_BRAKE, ABS_HAT0X, ABS_HAT0Y};

// Bit 304 (BTN_GAMEPAD) is bit 0 of byte 38.
bool testBit(const unsigned char* bits, unsigned bit) { return (bits[bit / 8] >> (bit % 8)) & 1u; }

bool isPad(int fd) {
  // Adding 8 before dividing makes room for the highest code itself: EV_MAX is 31, and 39 / 8
  // gives 4 bytes, bits 0 to 31.
  unsigned char types[(EV_MAX + 8) / 8] = {};
  unsigned char keys[(KEY_MAX + 8) / 8] = {};
  unsigned char axes[(ABS_MAX + 8) / 8] = {};
  if (ioctl(fd, EVIOCGBIT(0, sizeof(types)), types) < 0) return false;
  if (!testBit(types, EV_KEY) || !testBit(types, EV_ABS)) return false;
  if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof(keys)), keys) < 0) return false;
  if (ioctl(fd, EVIOCGBIT(EV_ABS, sizeof(axes)), axes) < 0) return false;
  // Touchpads and tablets have X and Y too, but no pad or joystick button.
  const bool padButtons = testBit(keys, BTN_GAMEPAD) || testBit(keys, BTN_JOYSTICK);
  return padButtons && testBit(axes, ABS_X) && testBit(axes, ABS_Y);
}

std::vector<std::uint16_t> keysDownOf(int fd) {
  std::vector<std::uint16_t> down;
  unsigned char keys[(KEY_MAX + 8) / 8] = {};
  if (ioctl(fd, EVIOCGKEY(sizeof(keys)), keys) < 0) return down;
  // Codes below BTN_MISC are keyboard keys, which no pad button uses.
  for (unsigned key = BTN_MISC; key <= KEY_MAX; ++key) {
    if (testBit(keys, key)) down.push_back(static_cast<std::uint16_t>(key));
  }
  return down;
}

}  // namespace

EvdevPadDevice::EvdevPadDevice(int fd, EvdevPadDecoder decoder, std::string path)
    : m_Fd(fd), m_Decoder(std::move(decoder)), m_Path(std::move(path)) {}

EvdevPadDevice::~EvdevPadDevice() {
  if (m_Fd >= 0) ::close(m_Fd);
}

std::unique_ptr<EvdevPadDevice> EvdevPadDevice::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!isPad(fd)) {
    ::close(fd);
    return nullptr;
  }
  EvdevPadDecoder decoder;
  for (std::uint16_t code : kReadAxes) {
    input_absinfo info{};
    // An axis the device lacks fails here or is left without a range, and so stays out of every
    // later resync.
    if (ioctl(fd, EVIOCGABS(code), &info) == 0) decoder.setAxisRange(code, info.minimum, info.maximum);
  }
  auto device = std::make_unique<EvdevPadDevice>(fd, std::move(decoder), path);
  // A button held or a stick pushed while the pad was plugged in counts
  // from the first poll.
  device->resyncFromDevice();
  return device;
}

void EvdevPadDevice::resyncFromDevice() {
  std::vector<std::pair<std::uint16_t, std::int32_t>> values;
  for (std::uint16_t code : kReadAxes) {
    if (!m_Decoder.hasAxis(code)) continue;
    input_absinfo info{};
    // An axis whose read fails is left out of the list and keeps its last value.
    if (ioctl(m_Fd, EVIOCGABS(code), &info) == 0) values.emplace_back(code, info.value);
  }
  unsigned char probe[(EV_MAX + 8) / 8] = {};
  if (ioctl(m_Fd, EVIOCGBIT(0, sizeof(probe)), probe) < 0) {
    // Not an evdev file: there is no whole state to read, so go on from
    // the next complete report.
    m_Decoder.skipResync();
    return;
  }
  m_Decoder.resync(keysDownOf(m_Fd), values);
}

bool EvdevPadDevice::drain() {
  if (m_Fd < 0) return false;
  unsigned char buffer[64 * sizeof(EvdevEvent)];
  for (;;) {
    const std::size_t kept = m_Partial.size();
    if (kept > 0) std::memcpy(buffer, m_Partial.data(), kept);
    // Fewer bytes than one event are ever kept, so there is always room left to read into.
    const ssize_t got = ::read(m_Fd, buffer + kept, sizeof(buffer) - kept);
    if (got < 0) {
      if (errno == EINTR) continue;
      // The queue is empty but the device is still there; kept bytes stay in m_Partial for the
      // next call.
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      return false;  // ENODEV: unplugged
    }
    if (got == 0) return false;  // the other end is gone
    const std::size_t total = kept + static_cast<std::size_t>(got);
    const std::size_t whole = total / sizeof(EvdevEvent);
    for (std::size_t i = 0; i < whole; ++i) {
      EvdevEvent event;
      // Copied rather than cast, since the byte buffer promises no alignment for an EvdevEvent.
      std::memcpy(&event, buffer + i * sizeof(EvdevEvent), sizeof(event));
      m_Decoder.apply(event);
      if (m_Decoder.needsResync()) resyncFromDevice();
    }
    // With 24-byte events, 30 bytes make one whole event and leave 6 here; an exact multiple
    // leaves it empty.
    m_Partial.assign(buffer + whole * sizeof(EvdevEvent), buffer + total);
  }
}

}  // namespace framework::platform
