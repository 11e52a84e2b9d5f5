#pragma once
// Turns one evdev device's event stream into the pad state the game reads.
// The kernel reports a change as a run of EV_KEY and EV_ABS events closed by
// SYN_REPORT; the state the game sees changes only at that report, so a
// stick's x and y always come from the same moment. After SYN_DROPPED (the
// kernel's buffer overflowed) everything up to the next report is thrown
// away and the owner must read the device's whole state again.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/platform/EvdevEvent.h"
#include "framework/platform/PadState.h"

namespace framework::platform {

class EvdevPadDecoder {
 public:
  // The range the device reports for one absolute axis (its absinfo). An
  // axis without a range is ignored; a range whose maximum is not above its
  // minimum reads as centred (sticks) or released (triggers).
  void setAxisRange(std::uint16_t code, std::int32_t minimum, std::int32_t maximum);
  bool hasAxis(std::uint16_t code) const;

  void apply(const EvdevEvent& event);

  // The state as of the last SYN_REPORT.
  const PadState& state() const { return m_Committed; }

  // Set after a SYN_DROPPED once its report has come; cleared by resync.
  bool needsResync() const { return m_NeedsResync; }
  // The device's whole state, read again: the keys down now and the axes'
  // current values (axes not named keep theirs). Takes effect at once.
  void resync(const std::vector<std::uint16_t>& keysDown,
              const std::vector<std::pair<std::uint16_t, std::int32_t>>& axisValues);
  void skipResync() { m_NeedsResync = false; }

 private:
  struct AxisRange {
    bool present = false;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
  };
  // The raw inputs that make up a state, as they stand in the stream.
  struct Raw {
    std::uint16_t keyButtons = 0;  // face, shoulder, thumb, start, back, D-pad keys
    bool leftTriggerKey = false;
    bool rightTriggerKey = false;
    std::int32_t hatX = 0;
    std::int32_t hatY = 0;
    std::array<std::int32_t, evdev::kAbsCount> axes{};
  };

  void applyKey(std::uint16_t code, bool down);
  void applyAxis(std::uint16_t code, std::int32_t value);
  PadState compose() const;
  std::int16_t stickValue(std::uint16_t code, bool upIsMinimum) const;
  std::uint8_t triggerValue(std::uint16_t analogCode, std::uint16_t otherAnalogCode, bool key) const;

  std::array<AxisRange, evdev::kAbsCount> m_Ranges{};
  Raw m_Pending;
  PadState m_Committed;
  bool m_Dropping = false;
  bool m_NeedsResync = false;
};

}  // namespace framework::platform
