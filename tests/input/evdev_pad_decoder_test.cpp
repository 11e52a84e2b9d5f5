// The evdev stream of one pad turned into the state the game reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/platform/EvdevPadDecoder.h"
#include "tests/input/PadEvents.h"

namespace evdev_pad_decoder_test {

using framework::platform::EvdevPadDecoder;
using framework::platform::PadState;
using namespace framework::platform;
using namespace padtest;

// Arguments are positional: buttons, left stick x and y, right stick x and y, left trigger, right
// trigger. Whatever a case leaves out is expected at rest, so a case about triggers alone passes
// five zeros first, as in padWith(0, 0, 0, 0, 0, 255, 128).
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

// Text for the failure messages. std::to_string writes every field as digits, so even a one-byte
// trigger value does not come out as a character.
std::string describe(const PadState& s) {
  return "buttons " + std::to_string(s.buttons) + " L(" + std::to_string(s.thumbLX) + "," + std::to_string(s.thumbLY) +
         ") R(" + std::to_string(s.thumbRX) + "," + std::to_string(s.thumbRY) + ") triggers " +
         std::to_string(s.leftTrigger) + "," + std::to_string(s.rightTrigger);
}

// The byte pad's sticks at rest, then `events`.
std::vector<EvdevEvent> withBytePadCentred(std::vector<EvdevEvent> events) {
  // The centring ends with a report of its own, so these values are already in the state when
  // `events` begin. An axis that `events` leave alone is therefore expected at 128 or -128 and not
  // at the 0 of a decoder that has heard nothing.
  std::vector<EvdevEvent> stream{axis(evdev::kAbsX, 128), axis(evdev::kAbsY, 128), axis(evdev::kAbsRX, 128),
                                 axis(evdev::kAbsRY, 128), report()};
  stream.insert(stream.end(), events.begin(), events.end());
  return stream;
}

// One row of the table below: the stream is fed to a fresh decoder and the state it leaves is
// compared with `expected`.
struct StreamCase {
  const char* name;
  // Chooses the decoder and so the axis ranges. True takes bytePadDecoder(), whose rows give
  // sticks from 0 to 255 and triggers up to 1023; false takes padDecoder(), with signed 16-bit
  // sticks and triggers up to 255.
  bool bytePad;
  std::vector<EvdevEvent> events;
  PadState expected;
};

class DecodedStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DecodedStream, GivesTheStateOfTheLastReport) {
  const StreamCase& c = GetParam();
  EvdevPadDecoder decoder = c.bytePad ? bytePadDecoder() : padDecoder();
  // Nothing is checked between events, so an earlier report in a row counts only through what it
  // leaves behind for the last one.
  for (const EvdevEvent& event : c.events) decoder.apply(event);
  EXPECT_EQ(decoder.state(), c.expected) << c.name << ": got " << describe(decoder.state()) << ", want "
                                         << describe(c.expected);
  // No row contains a dropped event, so no row may leave the decoder asking for the device's
  // state.
  EXPECT_FALSE(decoder.needsResync()) << c.name;
}

// Sticks are stretched to the full 16-bit range, and y is then negated. A byte of 128 becomes 128
// * 257 - 32768 = 128, hence 128 on x and -128 on y. Negating -32768 would give 32768, which does
// not fit, so full up is 32767, while full down is -32767. Ten-bit triggers are rounded to a byte:
// 512 * 255 / 1023 is 127.6 and reads as 128. The last row sends kAbsZ, a trigger on the other
// pad, to a decoder that has no range for it.
INSTANTIATE_TEST_SUITE_P(
    Streams, DecodedStream,
    ::testing::Values(
        StreamCase{"nothing yet", false, {}, padWith(0)},
        StreamCase{"A pressed", false, {key(evdev::kBtnA, true), report()}, padWith(kPadA)},
        StreamCase{"a change waits for its report", false, {key(evdev::kBtnA, true)}, padWith(0)},
        StreamCase{"A pressed and released",
                   false,
                   {key(evdev::kBtnA, true), report(), key(evdev::kBtnA, false), report()},
                   padWith(0)},
        StreamCase{"auto-repeat keeps the button down",
                   false,
                   {key(evdev::kBtnB, true), report(), padEvent(evdev::kEvKey, evdev::kBtnB, 2), report()},
                   padWith(kPadB)},
        StreamCase{"left stick right and up: evdev's y grows downward",
                   false,
                   {axis(evdev::kAbsX, 32767), axis(evdev::kAbsY, -32768), report()},
                   padWith(0, 32767, 32767)},
        StreamCase{"left stick left and down",
                   false,
                   {axis(evdev::kAbsX, -32768), axis(evdev::kAbsY, 32767), report()},
                   padWith(0, -32768, -32767)},
        StreamCase{"right stick",
                   false,
                   {axis(evdev::kAbsRX, 16384), axis(evdev::kAbsRY, 16384), report()},
                   padWith(0, 0, 0, 16384, -16384)},
        StreamCase{
            "a value beyond the range is clamped", false, {axis(evdev::kAbsX, 40000), report()}, padWith(0, 32767)},
        StreamCase{"hat up and left",
                   false,
                   {axis(evdev::kAbsHat0X, -1), axis(evdev::kAbsHat0Y, -1), report()},
                   padWith(kPadDPadUp | kPadDPadLeft)},
        StreamCase{"hat down and right",
                   false,
                   {axis(evdev::kAbsHat0X, 1), axis(evdev::kAbsHat0Y, 1), report()},
                   padWith(kPadDPadDown | kPadDPadRight)},
        StreamCase{"hat back to the centre",
                   false,
                   {axis(evdev::kAbsHat0X, 1), report(), axis(evdev::kAbsHat0X, 0), report()},
                   padWith(0)},
        StreamCase{"D-pad as keys",
                   false,
                   {key(evdev::kBtnDPadUp, true), key(evdev::kBtnDPadRight, true), report()},
                   padWith(kPadDPadUp | kPadDPadRight)},
        StreamCase{"analog triggers",
                   false,
                   {axis(evdev::kAbsZ, 255), axis(evdev::kAbsRZ, 128), report()},
                   padWith(0, 0, 0, 0, 0, 255, 128)},
        StreamCase{"digital triggers",
                   false,
                   {key(evdev::kBtnTL2, true), key(evdev::kBtnTR2, true), report()},
                   padWith(0, 0, 0, 0, 0, 255, 255)},
        StreamCase{"keys the game does not read",
                   false,
                   {key(evdev::kBtnMode, true), axis(evdev::kAbsMisc, 7), report()},
                   padWith(0)},
        StreamCase{
            "byte sticks at their ends", true,
            withBytePadCentred({axis(evdev::kAbsX, 0), axis(evdev::kAbsY, 0), axis(evdev::kAbsRX, 255), report()}),
            padWith(0, -32768, 32767, 32767, -128)},
        StreamCase{"byte sticks at their centre read near 0", true, withBytePadCentred({}),
                   padWith(0, 128, -128, 128, -128)},
        StreamCase{"ten-bit brake and gas", true,
                   withBytePadCentred({axis(evdev::kAbsBrake, 1023), axis(evdev::kAbsGas, 512), report()}),
                   padWith(0, 128, -128, 128, -128, 255, 128)},
        StreamCase{"an axis the device did not declare is ignored", true,
                   withBytePadCentred({axis(evdev::kAbsZ, 255), report()}), padWith(0, 128, -128, 128, -128)}));

// Pairs an evdev key code with the one bit it must set in PadState::buttons.
struct KeyCase {
  std::uint16_t code;
  std::uint16_t bit;
};

class ButtonKeys : public ::testing::TestWithParam<KeyCase> {};

// Each change is followed by a report, because the decoder shows nothing before it.
TEST_P(ButtonKeys, EachKeySetsItsOwnBitOnly) {
  EvdevPadDecoder decoder = padDecoder();
  decoder.apply(key(GetParam().code, true));
  decoder.apply(report());
  // The whole button word is compared, not masked, so a key that set a second bit as well would
  // fail here.
  EXPECT_EQ(decoder.state().buttons, GetParam().bit) << "key " << GetParam().code;
  decoder.apply(key(GetParam().code, false));
  decoder.apply(report());
  EXPECT_EQ(decoder.state().buttons, 0) << "key " << GetParam().code;
}

// The D-pad's up and right keys and the two digital triggers are missing here because the stream
// table above covers them.
INSTANTIATE_TEST_SUITE_P(Keys, ButtonKeys,
                         ::testing::Values(KeyCase{evdev::kBtnStart, kPadStart}, KeyCase{evdev::kBtnSelect, kPadBack},
                                           KeyCase{evdev::kBtnThumbL, kPadLeftThumb},
                                           KeyCase{evdev::kBtnThumbR, kPadRightThumb},
                                           KeyCase{evdev::kBtnTL, kPadLeftShoulder},
                                           KeyCase{evdev::kBtnTR, kPadRightShoulder}, KeyCase{evdev::kBtnA, kPadA},
                                           KeyCase{evdev::kBtnB, kPadB}, KeyCase{evdev::kBtnX, kPadX},
                                           KeyCase{evdev::kBtnY, kPadY}, KeyCase{evdev::kBtnDPadDown, kPadDPadDown},
                                           KeyCase{evdev::kBtnDPadLeft, kPadDPadLeft}));

// Scaling divides by the width of the range, which is 5 - 5 = 0 for the first axis and 3 - 9 = -6
// for the second. Such ranges must give neither a division by zero nor a reversed value, but an
// axis at rest.
TEST(EvdevPadDecoder, AnAxisWithoutARangeReadsAsRest) {
  EvdevPadDecoder decoder;
  decoder.setAxisRange(evdev::kAbsX, 5, 5);
  decoder.setAxisRange(evdev::kAbsZ, 9, 3);
  // Both values lie within their bounds, 5 at the only point of 5..5 and 6 between 3 and 9, so the
  // rest position comes from the bad range and not from a value outside it.
  decoder.apply(axis(evdev::kAbsX, 5));
  decoder.apply(axis(evdev::kAbsZ, 6));
  decoder.apply(report());
  EXPECT_EQ(decoder.state(), padWith(0));
}

// Follows one decoder through the three stages of an overflow: a state known before it, events
// ignored after it, and normal decoding once resync() has supplied the real state.
TEST(EvdevPadDecoder, EventsAfterAnOverflowAreDroppedUntilTheStateIsReadAgain) {
  EvdevPadDecoder decoder = padDecoder();
  decoder.apply(key(evdev::kBtnA, true));
  decoder.apply(report());
  decoder.apply(dropped());
  decoder.apply(key(evdev::kBtnB, true));
  decoder.apply(axis(evdev::kAbsX, 32767));
  decoder.apply(report());
  // The report after the overflow does not end the dropping by itself. The flag stays up until
  // resync(), and until then the state is the last one known to be right: A down, B and the stick
  // unchanged.
  EXPECT_TRUE(decoder.needsResync());
  EXPECT_EQ(decoder.state(), padWith(kPadA)) << describe(decoder.state());

  // The device's whole state as read after the overflow.
  decoder.resync({evdev::kBtnB, evdev::kBtnX}, {{evdev::kAbsX, -32768}});
  // resync() replaces the state instead of adding to it and needs no report to take effect. A is
  // missing from the list of held keys, so it goes up although its release was never seen.
  EXPECT_FALSE(decoder.needsResync());
  EXPECT_EQ(decoder.state(), padWith(kPadB | kPadX, -32768)) << describe(decoder.state());

  // Events count again from here and build on the state just read: X goes up, while B and the
  // stick stay as resync() set them.
  decoder.apply(key(evdev::kBtnX, false));
  decoder.apply(report());
  EXPECT_EQ(decoder.state(), padWith(kPadB, -32768)) << describe(decoder.state());
}

}  // namespace evdev_pad_decoder_test
