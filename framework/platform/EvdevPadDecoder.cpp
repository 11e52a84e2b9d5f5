#include "framework/platform/EvdevPadDecoder.h"

#include <algorithm>
#include <cmath>

namespace framework::platform {

namespace {

// The button bit a key code stands for; 0 for keys the game does not read.
std::uint16_t padButtonOfKey(std::uint16_t code) {
  switch (code) {
    case BTN_A: return kPadA;
    case BTN_B: return kPadB;
    case BTN_X: return kPadX;
    case BTN_Y: return kPadY;
    case BTN_TL: return kPadLeftShoulder;
    case BTN_TR: return kPadRightShoulder;
    case BTN_START: return kPadStart;
    case BTN_SELECT: return kPadBack;
    case BTN_THUMBL: return kPadLeftThumb;
    case BTN_THUMBR: return kPadRightThumb;
    case BTN_DPAD_UP: return kPadDPadUp;
    case BTN_DPAD_DOWN: return kPadDPadDown;
    case BTN_DPAD_LEFT: return kPadDPadLeft;
    case BTN_DPAD_RIGHT: return kPadDPadRight;
    default: return 0;
  }
}

}  // namespace

void EvdevPadDecoder::setAxisRange(std::uint16_t code, std::int32_t minimum, std::int32_t maximum) {
  if (code >= ABS_CNT) return;
  m_Ranges[code] = AxisRange{true, minimum, maximum};
}

bool EvdevPadDecoder::hasAxis(std::uint16_t code) const { return code < ABS_CNT && m_Ranges[code].present; }

void EvdevPadDecoder::apply(const input_event& event) {
  if (event.type == EV_SYN) {
    if (event.code == SYN_DROPPED) {
      m_Dropping = true;
    } else if (event.code == SYN_REPORT) {
      if (m_Dropping) {
        // What arrived since the overflow is incomplete: drop it and let
        // the owner read the whole state.
        m_Dropping = false;
        m_NeedsResync = true;
        return;
      }
      m_Committed = compose();
    }
    return;
  }
  if (m_Dropping) return;
  if (event.type == EV_KEY) {
    applyKey(event.code, event.value != 0);  // 2 is the kernel's auto-repeat: still down
  } else if (event.type == EV_ABS) {
    applyAxis(event.code, event.value);
  }
}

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
  if (code == BTN_TL2) {
    m_Pending.leftTriggerKey = down;
    return;
  }
  if (code == BTN_TR2) {
    m_Pending.rightTriggerKey = down;
    return;
  }
  const std::uint16_t bit = padButtonOfKey(code);
  if (down) {
    m_Pending.keyButtons = static_cast<std::uint16_t>(m_Pending.keyButtons | bit);
  } else {
    m_Pending.keyButtons = static_cast<std::uint16_t>(m_Pending.keyButtons & ~bit);
  }
}

void EvdevPadDecoder::applyAxis(std::uint16_t code, std::int32_t value) {
  if (code >= ABS_CNT) return;
  m_Pending.axes[code] = value;
  // The hat is a D-pad: negative is left or up, positive right or down.
  if (code == ABS_HAT0X) m_Pending.hatX = value;
  if (code == ABS_HAT0Y) m_Pending.hatY = value;
}

std::int16_t EvdevPadDecoder::stickValue(std::uint16_t code, bool upIsMinimum) const {
  const AxisRange& range = m_Ranges[code];
  if (!range.present || range.maximum <= range.minimum) return 0;
  const double span = static_cast<double>(range.maximum) - range.minimum;
  const double value = std::clamp<double>(m_Pending.axes[code], range.minimum, range.maximum);
  long mapped = std::lround((value - range.minimum) / span * 65535.0) - 32768;
  // evdev's y grows downward, the game's upward; negated after the mapping
  // so that a centred stick stays at 0.
  if (upIsMinimum) mapped = -mapped;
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
    analog = std::lround((value - range.minimum) / span * 255.0);
  }
  // A pad with digital triggers only reports them as keys.
  if (key) analog = 255;
  return static_cast<std::uint8_t>(std::clamp<long>(analog, 0, 255));
}

PadState EvdevPadDecoder::compose() const {
  PadState state;
  std::uint16_t buttons = m_Pending.keyButtons;
  if (m_Pending.hatY < 0) buttons |= kPadDPadUp;
  if (m_Pending.hatY > 0) buttons |= kPadDPadDown;
  if (m_Pending.hatX < 0) buttons |= kPadDPadLeft;
  if (m_Pending.hatX > 0) buttons |= kPadDPadRight;
  state.buttons = buttons;
  state.thumbLX = stickValue(ABS_X, false);
  state.thumbLY = stickValue(ABS_Y, true);
  state.thumbRX = stickValue(ABS_RX, false);
  state.thumbRY = stickValue(ABS_RY, true);
  state.leftTrigger = triggerValue(ABS_Z, ABS_BRAKE, m_Pending.leftTriggerKey);
  state.rightTrigger = triggerValue(ABS_RZ, ABS_GAS, m_Pending.rightTriggerKey);
  return state;
}

}  // namespace framework::platform
