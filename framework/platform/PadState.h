#pragma once
// One game pad as the game reads it, in the ranges and button bits of the
// common PC pad layout: the controller's shaping (dead zones, trigger
// threshold) is tuned to these ranges, so every reader fills them whatever
// the device itself reports.
#include <cstdint>

namespace framework::platform {

constexpr int kMaxPads = 4;

// Bits of PadState::buttons.
enum PadButton : std::uint16_t {
  kPadDPadUp = 0x0001,
  kPadDPadDown = 0x0002,
  kPadDPadLeft = 0x0004,
  kPadDPadRight = 0x0008,
  kPadStart = 0x0010,
  kPadBack = 0x0020,
  kPadLeftThumb = 0x0040,
  kPadRightThumb = 0x0080,
  kPadLeftShoulder = 0x0100,
  kPadRightShoulder = 0x0200,
  kPadA = 0x1000,
  kPadB = 0x2000,
  kPadX = 0x4000,
  kPadY = 0x8000,
};

struct PadState {
  std::uint16_t buttons = 0;
  std::uint8_t leftTrigger = 0;   // 0 released .. 255 fully pulled
  std::uint8_t rightTrigger = 0;
  std::int16_t thumbLX = 0;       // -32768 left .. 32767 right
  std::int16_t thumbLY = 0;       // -32768 down .. 32767 up
  std::int16_t thumbRX = 0;
  std::int16_t thumbRY = 0;

  bool operator==(const PadState& other) const {
    return buttons == other.buttons && leftTrigger == other.leftTrigger && rightTrigger == other.rightTrigger &&
           thumbLX == other.thumbLX && thumbLY == other.thumbLY && thumbRX == other.thumbRX &&
           thumbRY == other.thumbRY;
  }
  bool operator!=(const PadState& other) const { return !(*this == other); }
};

// Whatever yields the pads' states: the evdev reader in the game, a table
// in tests. Called only from the thread that polls the controller.
class PadReader {
 public:
  virtual ~PadReader() = default;
  // Takes in what the devices reported since the last call; never blocks.
  virtual void refresh() = 0;
  // True with the pad's state when a pad is connected at that number
  // (0 to kMaxPads - 1); false, leaving `state` alone, otherwise.
  virtual bool readPad(int pad, PadState& state) const = 0;
};

}  // namespace framework::platform
