#pragma once
// Recorded evdev streams for the pad tests: events written as the kernel
// sends them, and the axis ranges of two kinds of pad.
#include <linux/input.h>

#include <cstdint>
#include <vector>

#include "framework/platform/EvdevPadDecoder.h"

namespace padtest {

inline input_event padEvent(std::uint16_t type, std::uint16_t code, std::int32_t value) {
  input_event event{};
  event.type = type;
  event.code = code;
  event.value = value;
  return event;
}

inline input_event key(std::uint16_t code, bool down) { return padEvent(EV_KEY, code, down ? 1 : 0); }
inline input_event axis(std::uint16_t code, std::int32_t value) { return padEvent(EV_ABS, code, value); }
inline input_event report() { return padEvent(EV_SYN, SYN_REPORT, 0); }
inline input_event dropped() { return padEvent(EV_SYN, SYN_DROPPED, 0); }

// The common PC pad: signed 16-bit sticks, byte triggers, a hat D-pad.
inline framework::platform::EvdevPadDecoder padDecoder() {
  framework::platform::EvdevPadDecoder decoder;
  for (std::uint16_t code : {ABS_X, ABS_Y, ABS_RX, ABS_RY}) decoder.setAxisRange(code, -32768, 32767);
  decoder.setAxisRange(ABS_Z, 0, 255);
  decoder.setAxisRange(ABS_RZ, 0, 255);
  decoder.setAxisRange(ABS_HAT0X, -1, 1);
  decoder.setAxisRange(ABS_HAT0Y, -1, 1);
  return decoder;
}

// A cheaper pad: byte sticks centred at 128, ten-bit triggers named brake
// and gas.
inline framework::platform::EvdevPadDecoder bytePadDecoder() {
  framework::platform::EvdevPadDecoder decoder;
  for (std::uint16_t code : {ABS_X, ABS_Y, ABS_RX, ABS_RY}) decoder.setAxisRange(code, 0, 255);
  decoder.setAxisRange(ABS_BRAKE, 0, 1023);
  decoder.setAxisRange(ABS_GAS, 0, 1023);
  return decoder;
}

}  // namespace padtest
