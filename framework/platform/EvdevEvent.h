#pragma once
// One evdev event as the kernel writes it to a device file, and the codes
// the pad reader reads. Kept here rather than taken from <linux/input.h>,
// whose macros (KEY_SPACE, KEY_LEFT, ...) would replace the rendering
// engine's key names in any file that sees both; EvdevPadDevice.cpp checks
// every value and the layout against the kernel's header.
#include <cstdint>

namespace framework::platform {

// The kernel's struct input_event on a 64-bit system.
struct EvdevEvent {
  long seconds = 0;
  long microseconds = 0;
  std::uint16_t type = 0;
  std::uint16_t code = 0;
  std::int32_t value = 0;
};

namespace evdev {

constexpr std::uint16_t kEvSyn = 0x00;
constexpr std::uint16_t kEvKey = 0x01;
constexpr std::uint16_t kEvAbs = 0x03;

constexpr std::uint16_t kSynReport = 0;
constexpr std::uint16_t kSynDropped = 3;

constexpr std::uint16_t kBtnJoystick = 0x120;  // first joystick button
constexpr std::uint16_t kBtnGamepad = 0x130;   // first game pad button
constexpr std::uint16_t kBtnA = 0x130;
constexpr std::uint16_t kBtnB = 0x131;
constexpr std::uint16_t kBtnX = 0x133;
constexpr std::uint16_t kBtnY = 0x134;
constexpr std::uint16_t kBtnTL = 0x136;
constexpr std::uint16_t kBtnTR = 0x137;
constexpr std::uint16_t kBtnTL2 = 0x138;
constexpr std::uint16_t kBtnTR2 = 0x139;
constexpr std::uint16_t kBtnSelect = 0x13a;
constexpr std::uint16_t kBtnStart = 0x13b;
constexpr std::uint16_t kBtnMode = 0x13c;
constexpr std::uint16_t kBtnThumbL = 0x13d;
constexpr std::uint16_t kBtnThumbR = 0x13e;
constexpr std::uint16_t kBtnDPadUp = 0x220;
constexpr std::uint16_t kBtnDPadDown = 0x221;
constexpr std::uint16_t kBtnDPadLeft = 0x222;
constexpr std::uint16_t kBtnDPadRight = 0x223;

constexpr std::uint16_t kAbsX = 0x00;
constexpr std::uint16_t kAbsY = 0x01;
constexpr std::uint16_t kAbsZ = 0x02;
constexpr std::uint16_t kAbsRX = 0x03;
constexpr std::uint16_t kAbsRY = 0x04;
constexpr std::uint16_t kAbsRZ = 0x05;
constexpr std::uint16_t kAbsGas = 0x09;
constexpr std::uint16_t kAbsBrake = 0x0a;
constexpr std::uint16_t kAbsHat0X = 0x10;
constexpr std::uint16_t kAbsHat0Y = 0x11;
constexpr std::uint16_t kAbsMisc = 0x28;
constexpr std::uint16_t kAbsCount = 0x40;

}  // namespace evdev

}  // namespace framework::platform
