// The network form of the vector family: exactly 40 little-endian bytes
// (factor, x, y, z, w), decoded back bit for bit, non-finite values included,
// and refused with a log line when a frame declares a shorter payload.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "framework/data/Coder.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/platform/Logging.h"
#include "framework/messages/families/VectorMessage.h"
#include "framework/network/DecodePayload.h"
#include "framework/network/NetworkMessage_base.h"
#include "tests/support/LogCapture.h"

namespace {

using framework::Coder;
using framework::Vector4d;
using framework::messages::VectorMessage_base;
using framework::messages::FillTerrainMessage;
using framework::messages::PositionMessage;
using framework::messages::ThrownMessage;

// Copies the bit pattern instead of converting the number: 0x7FF8000000000123 has to become a NaN,
// where a cast would give a very large ordinary double.
double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Values are compared through their bits because NaN never equals itself and -0.0 equals 0.0, so
// comparing doubles would fail on the first and miss a lost sign on the second.
std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Builds the expected bytes without the Coder, so encoding is checked against something
// independent of it. Shifting makes the order the same on any host: 1.0 is 0x3FF0000000000000 and
// gives six zero bytes, then F0, 3F.
std::vector<std::uint8_t> littleEndian(std::initializer_list<double> values) {
  std::vector<std::uint8_t> bytes;
  for (double value : values) {
    const std::uint64_t bits = bitsOf(value);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  return bytes;
}

// The copy ends at the coder's position, so anything its data holds beyond what was written stays
// out of the comparison.
std::vector<std::uint8_t> encoded(const framework::network::NetworkMessage_base& message) {
  Coder coder(8192);
  message.encode(coder);
  const auto& all = coder.getData();
  return std::vector<std::uint8_t>(all.begin(), all.begin() + coder.getPosition());
}

struct Payload {
  const char* what;
  double factor;
  Vector4d vector;
};

const std::vector<Payload>& payloads() {
  static const std::vector<Payload> cases = {
      {"plain", 1.0, Vector4d(1.0, 2.0, 3.0, 0.0)},
      {"w travels", 2.5, Vector4d(-1.0, 0.5, 1e300, 7.0)},
      {"quiet NaN with payload bits", fromBits(0x7FF8000000000123ull), Vector4d(0.0, 0.0, 0.0, 0.0)},
      {"signalling NaN bits", 1.0, Vector4d(fromBits(0x7FF0000000000001ull), 1.0, 2.0, 3.0)},
      {"infinities", std::numeric_limits<double>::infinity(),
       Vector4d(-std::numeric_limits<double>::infinity(), 1.0, 2.0, 3.0)},
      {"negative zero and denormals", -0.0,
       Vector4d(std::numeric_limits<double>::denorm_min(), -0.0, std::numeric_limits<double>::max(),
                -std::numeric_limits<double>::lowest())},
  };
  return cases;
}

// The id is part of the message's type, hence a template. A failed ASSERT leaves only this
// function, so the remaining ids still run.
template <std::uint16_t N>
void expectRoundTrip() {
  SCOPED_TRACE("vector message " + std::to_string(N));
  for (const Payload& payload : payloads()) {
    SCOPED_TRACE(payload.what);
    const VectorMessage_base<N> original(payload.factor, payload.vector);
    const framework::network::NetworkMessage_base& network = original;
    EXPECT_EQ(network.getTypeId(), N);

    const std::vector<std::uint8_t> bytes = encoded(original);
    EXPECT_EQ(bytes, littleEndian({payload.factor, payload.vector.x, payload.vector.y, payload.vector.z,
                                   payload.vector.w}));

    // A receiver's buffer: the payload followed by the frame's eight trailing
    // bytes, judged by the declared length.
    std::vector<std::uint8_t> buffer = bytes;
    buffer.insert(buffer.end(), 8, 0xEE);
    Coder reader(static_cast<std::uint32_t>(buffer.size()), buffer.data());
    const auto decoded = framework::network::decodePayload<VectorMessage_base<N>>(reader, 40);
    ASSERT_TRUE(decoded.has_value());
    // The buffer holds 48 bytes, but reading must end after the declared 40 and leave the 0xEE
    // filler alone.
    EXPECT_EQ(reader.getPosition(), 40u);
    EXPECT_EQ(decoded->getMessageId(), N);
    EXPECT_EQ(decoded->getFlags(), 1u);
    EXPECT_EQ(bitsOf(decoded->getFactor()), bitsOf(payload.factor));
    EXPECT_EQ(bitsOf(decoded->getVector().w), bitsOf(payload.vector.w));
    // Encoding again compares all five values at once, including x, y and z, which have no check
    // of their own above.
    EXPECT_EQ(encoded(*decoded), bytes);
  }
}

template <std::uint16_t... Ids>
void expectRoundTripForAll() {
  (expectRoundTrip<Ids>(), ...);
}

// The ids are listed by hand, so a vector message with a new number is covered only once it is
// added here.
TEST(VectorMessageNetwork, EveryNetworkVectorIdEncodesFortyBytesAndDecodesBitForBit) {
  expectRoundTripForAll<56, 76, 93, 94, 95, 96, 97, 98, 99, 114, 115, 133, 136, 137, 138, 140, 141, 179, 180,
                        181>();
}

// The bytes are spelled out rather than taken from littleEndian, so an error in that helper cannot
// hide here. The factor sits at 0 to 7, x at 8 to 15 and w at 32 to 39.
TEST(VectorMessageNetwork, KnownBytesOfAPosition) {
  const PositionMessage message(1.0, Vector4d(1.0, 2.0, 3.0, 0.0));
  const std::vector<std::uint8_t> bytes = encoded(message);
  ASSERT_EQ(bytes.size(), 40u);
  const std::vector<std::uint8_t> one = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8), one);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8, bytes.begin() + 16), one);
  const std::vector<std::uint8_t> zero(8, 0);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 32, bytes.end()), zero);
}

// All 40 bytes are values: the first eight are the factor 1.2, not a header. The id 181 and the
// flags 1 must come from the type itself.
TEST(VectorMessageNetwork, DecodingConstructorIgnoresWhatTheBytesMightSayAboutIdAndFlags) {
  const std::vector<std::uint8_t> bytes = littleEndian({1.2, 4.0, 5.0, 6.0, 7.0});
  Coder reader(static_cast<std::uint32_t>(bytes.size()), bytes.data());
  const FillTerrainMessage fill(reader);
  EXPECT_EQ(fill.getMessageId(), 181);
  EXPECT_EQ(fill.getFlags(), 1u);
  EXPECT_DOUBLE_EQ(fill.getFactor(), 1.2);
  EXPECT_EQ(fill.getVector(), Vector4d(4.0, 5.0, 6.0, 7.0));
  EXPECT_EQ(reader.getPosition(), 40u);
}

TEST(VectorMessageNetwork, ShortAndLongPayloadsAreRefusedWithALogLineAndReadNothing) {
  struct Case {
    const char* what;
    std::uint32_t bufferBytes;    // what the receiver's buffer holds
    std::uint32_t declaredBytes;  // what the frame says the payload is
  };
  // The declared length must be exactly 40 and the buffer must hold that much. In the first case
  // the buffer has 40 bytes but only 32 are payload, so a check of the buffer alone would let it
  // through; in the fourth the declaration is right and the buffer is short.
  const Case cases[] = {
      {"padded buffer hides a short payload", 32 + 8, 32},
      {"empty payload", 8, 0},
      {"one byte short", 39, 39},
      {"frame claims more than arrived", 20, 40},
      {"eight bytes too many", 48, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case, so a refusal logged by an earlier one cannot satisfy the
    // check below.
    testsupport::LogCapture log;
    std::vector<std::uint8_t> buffer(c.bufferBytes, 0x11);
    Coder reader(c.bufferBytes, buffer.data());
    const auto decoded = framework::network::decodePayload<PositionMessage>(reader, c.declaredBytes);
    EXPECT_FALSE(decoded.has_value());
    EXPECT_EQ(reader.getPosition(), 0u);
    const auto lines = log.lines();
    EXPECT_TRUE(log.contains("[error] Refused network message 136")) << (lines.empty() ? "" : lines[0]);
  }
}

TEST(VectorMessageNetwork, TheDecodingConstructorThrowsRatherThanReadPastItsCoder) {
  const std::vector<std::uint8_t> bytes(39, 0);
  Coder reader(static_cast<std::uint32_t>(bytes.size()), bytes.data());
  // Here nothing checks the length first: four doubles fit into 39 bytes and the fifth lacks one.
  // The braces matter, since PositionMessage(reader) as a statement would declare a variable named
  // reader.
  EXPECT_THROW(PositionMessage{reader}, framework::CoderRangeError);
}

}  // namespace
