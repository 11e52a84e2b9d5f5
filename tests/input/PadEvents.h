#pragma once
// Recorded evdev streams for the pad tests: events written as the kernel
// sends them, and the axis ranges of two kinds of pad.
#include <cstdint>
#include <vector>

#include "framework/platform/EvdevPadDecoder.h"

namespace padtest {

namespace evdev = framework::platform::evdev;
using framework::platform::EvdevEvent;

inline EvdevEvent padEvent(std::uint16_t type, std::uint16_t code, std::int32_t value) {
  EvdevEvent event{};
  event.type = type;
  event.code = code;
  event.value = value;
  return event;
}

inline EvdevEvent key(std::uint16_t code, bool down) { return padEvent(evdev::kEvKey, code, down ? 1 : 0); }
inline EvdevEvent axis(std::uint16_t code, std::int32_t value) { return padEvent(evdev::kEvAbs, code, value); }
inline EvdevEvent report() { return padEvent(evdev::kEvSyn, evdev::kSynReport, 0); }
inline EvdevEvent dropped() { return padEvent(evdev::kEvSyn, evdev::kSynDropped, 0); }

// The common PC pad: signed 16-bit sticks, byte triggers, a hat D-pad.
inline framework::platform::EvdevPadDecoder padDecoder() {
  framework::platform::EvdevPadDecoder decoder;
  for (std::uint16_t code : {evdev::kAbsX, evdev::kAbsY, evdev::kAbsRX, evdev::kAbsRY})
    decoder.setAxisRange(code, -32768, 32767);
  decoder.setAxisRange(evdev::kAbsZ, 0, 255);
  decoder.setAxisRange(evdev::kAbsRZ, 0, 255);
  decoder.setAxisRange(evdev::kAbsHat0X, -1, 1);
  decoder.setAxisRange(evdev::kAbsHat0Y, -1, 1);
  return decoder;
}

// A cheaper pad: byte sticks centred at 128, ten-bit triggers named brake
// and gas.
inline framework::platform::EvdevPadDecoder bytePadDecoder() {
  framework::platform::EvdevPadDecoder decoder;
  for (std::uint16_t code : {evdev::kAbsX, evdev::kAbsY, evdev::kAbsRX, evdev::kAbsRY})
    decoder.setAxisRange(code, 0, 255);
  decoder.setAxisRange(evdev::kAbsBrake, 0, 1023);
  decoder.setAxisRange(evdev::kAbsGas, 0, 1023);
  return decoder;
}

}  // namespace padtest
