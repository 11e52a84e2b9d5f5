/*
 * Turns a stream of evdev events into whole pad states. Key and axis events change only the
 * pending state; a SYN_REPORT composes it into the committed one, so a half-delivered frame is
 * never published. After SYN_DROPPED, events are ignored up to the next report, which then
 * requests a resync from the device's full key and axis state. Axis ranges must be set beforehand,
 * because sticks and triggers are scaled by them and an axis without a range reads as zero.
 */
#include "framework/platform/EvdevPadDecoder.h"

#include <algorithm>
#include <cmath>

namespace framework::platform {

namespace {

// The button bit a key code stands for; 0 for keys the game does not read.
std::uint16_t padButtonOfKey(std::uint16_t code) {
  switch (code) {
    case evdev::kBtnA: return kPadA;
    case evdev::kBtnB: return kPadB;
    case evdev::kBtnX: return kPadX;
    case evdev::kBtnY: return kPadY;
    case evdev::kBtnTL: return kPadLeftShoulder;
    case evdev::kBtnTR: return kPadRightShoulder;
    case evdev::kBtnStart: return kPadStart;
    case evdev::kBtnSelect: return kPadBack;
    case evdev::kBtnThumbL: return kPadLeftThumb;
    case evdev::kBtnThumbR: return kPadRightThumb;
    case evdev::kBtnDPadUp: return kPadDPadUp;
    case evdev::kBtnDPadDown: return kPadDPadDown;
    case evdev::kBtnDPadLeft: return kPadDPadLeft;
    case evdev::kBtnDPadRight: return kPadDPadRight;
    default: return 0;
  }
}

}  // namespace

void EvdevPadDecoder::setAxisRange(std::uint16_t code, std::int32_t minimum, std::int32_t maximum) {
  if (code >= evdev::kAbsCount) return;
  m_Ranges[code] = AxisRange{true, minimum, maximum};
}

bool EvdevPadDecoder::hasAxis(std::uint16_t code) const { return code < evdev::kAbsCount && m_Ranges[code].present; }

void EvdevPadDecoder::apply(const EvdevEvent& event) {
  if (event.type == evdev::kEvSyn) {
    if (event.code == evdev::kSynDropped) {
      m_Dropping = true;
    } else if (event.code == evdev::kSynReport) {
      if (m_Dropping) {
        // What arrived since the overflow is incomplete: drop it and let
        // the owner read the whole state.
        m_Dropping = false;
        // The committed state stays at the last complete report, and the request stands until
        // resync() clears it.
        m_NeedsResync = true;
        return;
      }
      m_Committed = compose();
    }
    return;
  }
  if (m_Dropping) return;
  if (event.type == evdev::kEvKey) {
    applyKey(event.code, event.value != 0);  // 2 is the kernel's auto-repeat: still down
  } else if (event.type == evdev::kEvAbs) {
    applyAxis(event.code, event.value);
  }
}

// Rebuilds the pending state through the same paths as live events. Held keys are cleared first
// because keysDown names only pressed ones, so a release lost in the overflow cannot leave a
// button stuck. An axis absent from axisValues keeps its last value.
void EvdevPadDecoder::resync(const std::vector<std::uint16_t>& keysDown,
                             const std::vector<std::pair<std::uint16_t, std::int32_t>>& axisValues) {
  m_Pending.keyButtons = 0;
  m_Pending.leftTriggerKey = false;
  m_Pending.rightTriggerKey = false;
  for (std::uint16_t key : keysDown) applyKey(key, true);
  for (const auto& [code, value] : axisValues) applyAxis(code, value);
  m_Committed = compose();
  m_NeedsResync = false;
}

void EvdevPadDecoder::applyKey(std::uint16_t code, bool down) {
  if (code == evdev::kBtnTL2) {
    m_Pending.leftTriggerKey = down;
    return;
  }
  if (code == evdev::kBtnTR2) {
    m_Pending.rightTriggerKey = down;
    return;
  }
  // An unread key yields bit 0, which leaves the mask unchanged in both branches.
  const std::uint16_t bit = padButtonOfKey(code);
  if (down) {
    m_Pending.keyButtons = static_cast<std::uint16_t>(m_Pending.keyButtons | bit);
  } else {
    m_Pending.keyButtons = static_cast<std::uint16_t>(m_Pending.keyButtons & ~bit);
  }
}

void EvdevPadDecoder::applyAxis(std::uint16_t code, std::int32_t value) {
  // The code indexes the axes array below, so larger ones are dropped here.
  if (code >= evdev::kAbsCount) return;
  m_Pending.axes[code] = value;
  // The hat is a D-pad: negative is left or up, positive right or down.
  if (code == evdev::kAbsHat0X) m_Pending.hatX = value;
  if (code == evdev::kAbsHat0Y) m_Pending.hatY = value;
}

std::int16_t EvdevPadDecoder::stickValue(std::uint16_t code, bool upIsMinimum) const {
  const AxisRange& range = m_Ranges[code];
  // Without a usable range the stick reads as centred, which also keeps the division below from a
  // zero span.
  if (!range.present || range.maximum <= range.minimum) return 0;
  // Widened to double before subtracting, since the difference of two 32-bit limits can overflow
  // an int.
  const double span = static_cast<double>(range.maximum) - range.minimum;
  const double value = std::clamp<double>(m_Pending.axes[code], range.minimum, range.maximum);
  // Maps the range onto -32768..32767: with limits 0 and 255, 0 gives -32768, 255 gives 32767 and
  // 128 gives 128.
  long mapped = std::lround((value - range.minimum) / span * 65535.0) - 32768;
  // evdev's y grows downward, the game's upward; negated after the mapping
  // so that a centred stick stays at 0.
  if (upIsMinimum) mapped = -mapped;
  // Negating -32768 gives 32768, which does not fit; the clamp makes it 32767, where a bare cast
  // would flip full up to full down.
  return static_cast<std::int16_t>(std::clamp<long>(mapped, -32768, 32767));
}

std::uint8_t EvdevPadDecoder::triggerValue(std::uint16_t analogCode, std::uint16_t otherAnalogCode,
                                           bool key) const {
  // Pads name their analog triggers either Z/RZ or brake/gas.
  const std::uint16_t code = m_Ranges[analogCode].present ? analogCode : otherAnalogCode;
  long analog = 0;
  const AxisRange& range = m_Ranges[code];
  if (range.present && range.maximum > range.minimum) {
    const double span = static_cast<double>(range.maximum) - range.minimum;
    const double value = std::clamp<double>(m_Pending.axes[code], range.minimum, range.maximum);
    // With limits 0 and 1023, a value of 512 gives 127.6, rounded to 128.
    analog = std::lround((value - range.minimum) / span * 255.0);
  }
  // A pad with digital triggers only reports them as keys.
  if (key) analog = 255;
  return static_cast<std::uint8_t>(std::clamp<long>(analog, 0, 255));
}

PadState EvdevPadDecoder::compose() const {
  PadState state;
  // Hat directions are merged into a copy, so centring the hat never releases a D-pad button held
  // as a key.
  std::uint16_t buttons = m_Pending.keyButtons;
  if (m_Pending.hatY < 0) buttons |= kPadDPadUp;
  if (m_Pending.hatY > 0) buttons |= kPadDPadDown;
  if (m_Pending.hatX < 0) buttons |= kPadDPadLeft;
  if (m_Pending.hatX > 0) buttons |= kPadDPadRight;
  state.buttons = buttons;
  state.thumbLX = stickValue(evdev::kAbsX, false);
  state.thumbLY = stickValue(evdev::kAbsY, true);
  state.thumbRX = stickValue(evdev::kAbsRX, false);
  state.thumbRY = stickValue(evdev::kAbsRY, true);
  state.leftTrigger = triggerValue(evdev::kAbsZ, evdev::kAbsBrake, m_Pending.leftTriggerKey);
  state.rightTrigger = triggerValue(evdev::kAbsRZ, evdev::kAbsGas, m_Pending.rightTriggerKey);
  return state;
}

}  // namespace framework::platform
