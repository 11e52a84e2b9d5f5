// The evdev stream of one pad turned into the state the game reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/input/PadEvents.h"
#include "framework/platform/EvdevPadDecoder.h"

namespace evdev_pad_decoder_test {

using framework::platform::EvdevPadDecoder;
using framework::platform::PadState;
using namespace framework::platform;
using namespace padtest;

PadState padWith(std::uint16_t buttons, std::int16_t lx = 0, std::int16_t ly = 0, std::int16_t rx = 0,
                 std::int16_t ry = 0, std::uint8_t lt = 0, std::uint8_t rt = 0) {
  PadState state;
  state.buttons = buttons;
  state.thumbLX = lx;
  state.thumbLY = ly;
  state.thumbRX = rx;
  state.thumbRY = ry;
  state.leftTrigger = lt;
  state.rightTrigger = rt;
  return state;
}

std::string describe(const PadState& s) {
  return "buttons " + std::to_string(s.buttons) + " L(" + std::to_string(s.thumbLX) + "," +
         std::to_string(s.thumbLY) + ") R(" + std::to_string(s.thumbRX) + "," + std::to_string(s.thumbRY) +
         ") triggers " + std::to_string(s.leftTrigger) + "," + std::to_string(s.rightTrigger);
}

// The byte pad's sticks at rest, then `events`.
std::vector<input_event> withBytePadCentred(std::vector<input_event> events) {
  std::vector<input_event> stream{axis(ABS_X, 128), axis(ABS_Y, 128), axis(ABS_RX, 128), axis(ABS_RY, 128),
                                  report()};
  stream.insert(stream.end(), events.begin(), events.end());
  return stream;
}

struct StreamCase {
  const char* name;
  bool bytePad;
  std::vector<input_event> events;
  PadState expected;
};

class DecodedStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DecodedStream, GivesTheStateOfTheLastReport) {
  const StreamCase& c = GetParam();
  EvdevPadDecoder decoder = c.bytePad ? bytePadDecoder() : padDecoder();
  for (const input_event& event : c.events) decoder.apply(event);
  EXPECT_EQ(decoder.state(), c.expected) << c.name << ": got " << describe(decoder.state()) << ", want "
                                         << describe(c.expected);
  EXPECT_FALSE(decoder.needsResync()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DecodedStream,
    ::testing::Values(
        StreamCase{"nothing yet", false, {}, padWith(0)},
        StreamCase{"A pressed", false, {key(BTN_A, true), report()}, padWith(kPadA)},
        StreamCase{"a change waits for its report", false, {key(BTN_A, true)}, padWith(0)},
        StreamCase{"A pressed and released", false,
                   {key(BTN_A, true), report(), key(BTN_A, false), report()}, padWith(0)},
        StreamCase{"auto-repeat keeps the button down", false,
                   {key(BTN_B, true), report(), padEvent(EV_KEY, BTN_B, 2), report()}, padWith(kPadB)},
        StreamCase{"left stick right and up: evdev's y grows downward", false,
                   {axis(ABS_X, 32767), axis(ABS_Y, -32768), report()}, padWith(0, 32767, 32767)},
        StreamCase{"left stick left and down", false,
                   {axis(ABS_X, -32768), axis(ABS_Y, 32767), report()}, padWith(0, -32768, -32767)},
        StreamCase{"right stick", false, {axis(ABS_RX, 16384), axis(ABS_RY, 16384), report()},
                   padWith(0, 0, 0, 16384, -16384)},
        StreamCase{"a value beyond the range is clamped", false, {axis(ABS_X, 40000), report()},
                   padWith(0, 32767)},
        StreamCase{"hat up and left", false, {axis(ABS_HAT0X, -1), axis(ABS_HAT0Y, -1), report()},
                   padWith(kPadDPadUp | kPadDPadLeft)},
        StreamCase{"hat down and right", false, {axis(ABS_HAT0X, 1), axis(ABS_HAT0Y, 1), report()},
                   padWith(kPadDPadDown | kPadDPadRight)},
        StreamCase{"hat back to the centre", false,
                   {axis(ABS_HAT0X, 1), report(), axis(ABS_HAT0X, 0), report()}, padWith(0)},
        StreamCase{"D-pad as keys", false, {key(BTN_DPAD_UP, true), key(BTN_DPAD_RIGHT, true), report()},
                   padWith(kPadDPadUp | kPadDPadRight)},
        StreamCase{"analog triggers", false, {axis(ABS_Z, 255), axis(ABS_RZ, 128), report()},
                   padWith(0, 0, 0, 0, 0, 255, 128)},
        StreamCase{"digital triggers", false, {key(BTN_TL2, true), key(BTN_TR2, true), report()},
                   padWith(0, 0, 0, 0, 0, 255, 255)},
        StreamCase{"keys the game does not read", false, {key(BTN_MODE, true), axis(ABS_MISC, 7), report()},
                   padWith(0)},
        StreamCase{"byte sticks at their ends", true,
                   withBytePadCentred({axis(ABS_X, 0), axis(ABS_Y, 0), axis(ABS_RX, 255), report()}),
                   padWith(0, -32768, 32767, 32767, -128)},
        StreamCase{"byte sticks at their centre read near 0", true, withBytePadCentred({}),
                   padWith(0, 128, -128, 128, -128)},
        StreamCase{"ten-bit brake and gas", true,
                   withBytePadCentred({axis(ABS_BRAKE, 1023), axis(ABS_GAS, 512), report()}),
                   padWith(0, 128, -128, 128, -128, 255, 128)},
        StreamCase{"an axis the device did not declare is ignored", true,
                   withBytePadCentred({axis(ABS_Z, 255), report()}), padWith(0, 128, -128, 128, -128)}));

struct KeyCase {
  std::uint16_t code;
  std::uint16_t bit;
};

class ButtonKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ButtonKeys, EachKeySetsItsOwnBitOnly) {
  EvdevPadDecoder decoder = padDecoder();
  decoder.apply(key(GetParam().code, true));
  decoder.apply(report());
  EXPECT_EQ(decoder.state().buttons, GetParam().bit) << "key " << GetParam().code;
  decoder.apply(key(GetParam().code, false));
  decoder.apply(report());
  EXPECT_EQ(decoder.state().buttons, 0) << "key " << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Keys, ButtonKeys,
                         ::testing::Values(KeyCase{BTN_START, kPadStart}, KeyCase{BTN_SELECT, kPadBack},
                                           KeyCase{BTN_THUMBL, kPadLeftThumb}, KeyCase{BTN_THUMBR, kPadRightThumb},
                                           KeyCase{BTN_TL, kPadLeftShoulder}, KeyCase{BTN_TR, kPadRightShoulder},
                                           KeyCase{BTN_A, kPadA}, KeyCase{BTN_B, kPadB}, KeyCase{BTN_X, kPadX},
                                           KeyCase{BTN_Y, kPadY}, KeyCase{BTN_DPAD_DOWN, kPadDPadDown},
                                           KeyCase{BTN_DPAD_LEFT, kPadDPadLeft}));

TEST(EvdevPadDecoder, AnAxisWithoutARangeReadsAsRest) {
  EvdevPadDecoder decoder;
  decoder.setAxisRange(ABS_X, 5, 5);
  decoder.setAxisRange(ABS_Z, 9, 3);
  decoder.apply(axis(ABS_X, 5));
  decoder.apply(axis(ABS_Z, 6));
  decoder.apply(report());
  EXPECT_EQ(decoder.state(), padWith(0));
}

TEST(EvdevPadDecoder, EventsAfterAnOverflowAreDroppedUntilTheStateIsReadAgain) {
  EvdevPadDecoder decoder = padDecoder();
  decoder.apply(key(BTN_A, true));
  decoder.apply(report());
  decoder.apply(dropped());
  decoder.apply(key(BTN_B, true));
  decoder.apply(axis(ABS_X, 32767));
  decoder.apply(report());
  EXPECT_TRUE(decoder.needsResync());
  EXPECT_EQ(decoder.state(), padWith(kPadA)) << describe(decoder.state());

  // The device's whole state as read after the overflow.
  decoder.resync({BTN_B, BTN_X}, {{ABS_X, -32768}});
  EXPECT_FALSE(decoder.needsResync());
  EXPECT_EQ(decoder.state(), padWith(kPadB | kPadX, -32768)) << describe(decoder.state());

  decoder.apply(key(BTN_X, false));
  decoder.apply(report());
  EXPECT_EQ(decoder.state(), padWith(kPadB, -32768)) << describe(decoder.state());
}

}  // namespace evdev_pad_decoder_test
