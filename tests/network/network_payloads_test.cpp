// Every payload that travels between LAN games, byte for byte: each form
// round-trips to the same values, and every short, long or lying payload
// (counts and lengths past the end, names too long or not printable, lists
// too long, positions not finite or far out, chunk indices far out) is
// refused with a log line and moves nothing. Chunk samples are held to a
// signed byte, never wrapped round into the other sign.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/data/Coder.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/network/DecodePayload.h"
#include "framework/network/EncodePayload.h"
#include "framework/network/PayloadLimits.h"
#include "game/network/ChunkData.h"
#include "support/LogCapture.h"

namespace {

namespace msg = framework::messages;
using framework::Coder;
using framework::Vector4d;
using Bytes = std::vector<std::uint8_t>;

// Little-endian pieces of a payload.
struct B {
  Bytes bytes;
  // The value goes through unsigned before the shifts, lowest byte first: 7 gives 07 00 00 00 and
  // -1 gives four bytes of ff.
  B& i32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // Copies the bit pattern instead of converting the value, so NaN and infinity can be put into a
  // payload too. 1.0 becomes six zero bytes, then f0 and 3f.
  B& f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return *this;
  }
  // The length in four bytes, then the characters without a terminator: "bob" takes 4 + 3 = 7
  // bytes.
  B& text(const std::string& s) {
    i32(static_cast<std::int32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // Four doubles, 32 bytes in all; w is sent even where a test leaves it at zero.
  B& vec(double x, double y, double z, double w = 0.0) { return f64(x).f64(y).f64(z).f64(w); }
  B& u8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  // Raw bytes with no length before them, for payloads whose stated counts or lengths do not match
  // what follows.
  B& repeat(std::size_t n, std::uint8_t v) {
    bytes.insert(bytes.end(), n, v);
    return *this;
  }
};

// Only the bytes up to the coder's position count as the payload. A failed encode is recorded, and
// the comparison in the caller still runs.
Bytes encoded(const framework::network::NetworkMessage_base& message) {
  Coder coder;
  EXPECT_TRUE(framework::network::encodePayload(message, coder));
  const auto& all = coder.getData();
  return Bytes(all.begin(), all.begin() + coder.getPosition());
}

// Decodes the bytes as a frame's payload would arrive: followed by the
// frame's eight trailing bytes.
template <class M>
std::optional<M> decoded(const Bytes& payload) {
  Bytes received = payload;
  received.insert(received.end(), 8, 0);
  Coder coder(static_cast<std::uint32_t>(received.size()), received.data());
  // The length passed is that of the payload alone, so the eight extra bytes are in the buffer but
  // outside the message.
  auto message = framework::network::decodePayload<M>(coder, static_cast<std::uint32_t>(payload.size()));
  // A decode that succeeds must have used up the payload exactly and left the trailing bytes
  // unread. An empty result goes back to the caller unjudged.
  if (message) {
    EXPECT_EQ(coder.getPosition(), payload.size());
  }
  return message;
}

// Each block compares the encoder with bytes built by hand and then decodes those same bytes. A
// round trip alone would miss a mistake made the same way in both directions.
TEST(NetworkPayloads, EveryFormTravelsByteForByteAndComesBackTheSame) {
  {
    const Bytes wire = B().i32(0).text("name123").bytes;
    EXPECT_EQ(encoded(msg::ConnectMessage("name123")), wire);
    const auto back = decoded<msg::ConnectMessage>(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getClientId(), 0);
    EXPECT_EQ(back->getName(), "name123");
    // An id of 0 and a name length of 0, four bytes each.
    EXPECT_EQ(encoded(msg::ConnectMessage("")), Bytes(8, 0));
  }
  {
    const Bytes wire = B().i32(7).text("bob").bytes;
    EXPECT_EQ(encoded(msg::DisconnectMessage(7, "bob")), wire);
    const auto back = decoded<msg::DisconnectMessage>(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getClientId(), 7);
    EXPECT_EQ(back->getName(), "bob");
  }
  {
    const Bytes wire = B().text("All chunks sendt.").bytes;
    EXPECT_EQ(encoded(msg::ChunksSentMessage("All chunks sendt.")), wire);
    ASSERT_TRUE(decoded<msg::ChunksSentMessage>(wire));
    EXPECT_EQ(decoded<msg::ChunksSentMessage>(wire)->getValue(), "All chunks sendt.");
    // 250 characters pass here, so the 32-byte limit on names does not hold for texts.
    EXPECT_EQ(decoded<msg::ServerTextMessage>(B().text(std::string(250, 'a')).bytes)->getValue(),
              std::string(250, 'a'));
  }
  {
    EXPECT_EQ(encoded(msg::ClientIdMessage(1)), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(decoded<msg::ClientIdMessage>(Bytes{2, 0, 0, 0})->getValue(), 2u);
  }
  {
    EXPECT_EQ(encoded(msg::OtherClientsMessage(msg::OtherClientsList())), Bytes(4, 0));
    msg::OtherClientsList list;
    list.add(1, "a");
    list.add(2, "bc");
    // The count, then an id and a name for each entry: 4 + (4 + 4 + 1) + (4 + 4 + 2) = 23 bytes.
    const Bytes wire = B().i32(2).i32(1).text("a").i32(2).text("bc").bytes;
    EXPECT_EQ(encoded(msg::OtherClientsMessage(list)), wire);
    const auto back = decoded<msg::OtherClientsMessage>(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getValue().getEntries(), list.getEntries());
  }
  {
    EXPECT_EQ(encoded(msg::OtherClientsPositionsMessage(msg::OtherClientsPositionData())), Bytes(4, 0));
    msg::OtherClientsPositionData positions;
    positions.add(3, Vector4d(1.0, -2.0, 3.5, 0.0));
    // The count, the id and four doubles: 4 + 4 + 32 = 40 bytes.
    const Bytes wire = B().i32(1).i32(3).vec(1.0, -2.0, 3.5).bytes;
    EXPECT_EQ(encoded(msg::OtherClientsPositionsMessage(positions)), wire);
    const auto back = decoded<msg::OtherClientsPositionsMessage>(wire);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->getValue().getEntries().size(), 1u);
    EXPECT_EQ(back->getValue().getEntries()[0].id, 3);
    EXPECT_EQ(back->getValue().getEntries()[0].position, Vector4d(1.0, -2.0, 3.5, 0.0));
  }
  {
    // The factor comes before the vector, 8 + 32 = 40 bytes, which is why 39 and 41 bytes are
    // refused further down.
    EXPECT_EQ(encoded(msg::PositionMessage(1.0, Vector4d(1.0, 2.0, 3.0, 0.0))), B().f64(1.0).vec(1, 2, 3).bytes);
    EXPECT_EQ(decoded<msg::DigCraterMessage>(B().f64(3.0).vec(4, 5, 6).bytes)->getFactor(), 3.0);
  }
}

TEST(NetworkPayloads, ChunkSamplesTravelAsHalvesHeldToASignedByte) {
  // A chunk without samples is a single zero byte, with no index after it.
  EXPECT_EQ(encoded(grelk::ChunkDataMessage(grelk::ChunkData())), Bytes{0});
  EXPECT_FALSE(decoded<grelk::ChunkDataMessage>(Bytes{0})->getValue().hasSamples());

  grelk::DensityLayer layer(framework::ChunkIndex(3, -1, 2, 0));
  const double densities[] = {1.75, -0.3, -2.25, 63.5, 64.0, 1000.0, -64.5, -1000.0,
                              std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
  // Each density is doubled, cut towards zero and held to -128..127: 1.75 gives 3.5 and then 3,
  // -2.25 gives -4.5 and then -4, 64.0 gives 128 and then 127. NaN becomes 0.
  const std::int8_t bytes[] = {3, 0, -4, 127, 127, 127, -128, -128, 0, -128};
  // Half of each byte above, so a density in range comes back less than 0.5 nearer to zero: 1.75
  // returns as 1.5.
  const double back[] = {1.5, 0.0, -2.0, 63.5, 63.5, 63.5, -64.0, -64.0, 0.0, -64.0};
  for (int i = 0; i < 10; ++i) layer[i].w = densities[i];
  const grelk::ChunkData data = grelk::ChunkData::fromLayer(layer);
  const Bytes wire = encoded(grelk::ChunkDataMessage(data));
  // One leading byte, four index numbers of four bytes, and 729 samples of one byte each.
  ASSERT_EQ(wire.size(), 1u + 16u + 729u);
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 17), B().u8(2).i32(3).i32(-1).i32(2).i32(0).bytes);
  // The cast back to signed is needed: -128 is stored as 128 and would not compare equal
  // otherwise.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<std::int8_t>(wire[17 + i]), bytes[i]) << densities[i];

  const auto message = decoded<grelk::ChunkDataMessage>(wire);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->getValue().getChunkIndex(), framework::ChunkIndex(3, -1, 2, 0));
  // Made with another index than the message carries, so the samples are seen to arrive whatever
  // the index of the receiving layer.
  grelk::DensityLayer received(framework::ChunkIndex(0, 0, 0, 0));
  message->getValue().applyTo(received);
  // Halves are exact in a double, so plain equality will do.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(received[i].w, back[i]) << densities[i];
}

using Decoder = std::function<bool(Coder&, std::uint32_t)>;

// Hides the message type behind one signature, so that decoders of different messages fit in one
// table. Only whether the decode succeeded is kept.
template <class M>
Decoder decoderOf() {
  return [](Coder& coder, std::uint32_t length) {
    return framework::network::decodePayload<M>(coder, length).has_value();
  };
}

TEST(NetworkPayloads, ShortLongAndLyingPayloadsAreRefusedWithALogLine) {
  struct Case {
    const char* what;
    int id;
    Decoder decode;
    Bytes payload;
    std::int64_t declared;  // -1: the payload's own length
  };
  // One byte over the longest name that is accepted.
  const std::string tooLong(33, 'x');
  // Most payloads are wrong in one respect, so that the intended check is the one that refuses
  // them. The 65 client entries, for example, are all there at 8 bytes each (id and empty name),
  // which leaves the count itself as the reason. A name said to be 20 bytes long has 5, and even
  // the 8 trailing bytes make only 13. The infinite position has it in w, so the fourth component
  // is checked as well.
  const Case cases[] = {
      {"join, one byte short", 171, decoderOf<msg::ConnectMessage>(), Bytes(7, 0), -1},
      {"join, name of 33 bytes", 171, decoderOf<msg::ConnectMessage>(), B().i32(0).text(tooLong).bytes, -1},
      {"join, name length negative", 171, decoderOf<msg::ConnectMessage>(), B().i32(0).i32(-1).bytes, -1},
      {"join, name running past the end", 171, decoderOf<msg::ConnectMessage>(), B().i32(0).i32(20).repeat(5, 'a').bytes, -1},
      {"join, name with a control byte", 171, decoderOf<msg::ConnectMessage>(), B().i32(0).text("a\nb").bytes, -1},
      {"join, a byte left over", 171, decoderOf<msg::ConnectMessage>(), B().i32(0).text("ab").u8(1).bytes, -1},
      {"join, frame claims more than arrived", 171, decoderOf<msg::ConnectMessage>(), B().i32(0).text("ab").bytes, 100},
      {"leave, short", 172, decoderOf<msg::DisconnectMessage>(), Bytes(4, 0), -1},
      {"text, length past the end", 173, decoderOf<msg::ServerTextMessage>(), B().i32(1000).repeat(10, 'a').bytes, -1},
      {"text, length of 4 GB", 178, decoderOf<msg::ChunksSentMessage>(), B().i32(-1).bytes, -1},
      {"client id, short", 174, decoderOf<msg::ClientIdMessage>(), Bytes(3, 1), -1},
      {"client id, long", 174, decoderOf<msg::ClientIdMessage>(), Bytes(5, 1), -1},
      {"client list, negative count", 175, decoderOf<msg::OtherClientsMessage>(), B().i32(-1).bytes, -1},
      {"client list, 65 entries", 175, decoderOf<msg::OtherClientsMessage>(), B().i32(65).repeat(65 * 8, 0).bytes, -1},
      {"client list, count beyond its bytes", 175, decoderOf<msg::OtherClientsMessage>(), B().i32(64).repeat(10, 0).bytes, -1},
      {"client list, name too long", 175, decoderOf<msg::OtherClientsMessage>(), B().i32(1).i32(1).text(tooLong).bytes, -1},
      {"positions, count beyond its bytes", 177, decoderOf<msg::OtherClientsPositionsMessage>(), B().i32(2).i32(1).vec(0, 0, 0).bytes, -1},
      {"positions, not a number", 177, decoderOf<msg::OtherClientsPositionsMessage>(), B().i32(1).i32(1).vec(std::nan(""), 0, 0).bytes, -1},
      {"positions, infinite", 177, decoderOf<msg::OtherClientsPositionsMessage>(), B().i32(1).i32(1).vec(0, 0, 0, HUGE_VAL).bytes, -1},
      {"positions, far out", 177, decoderOf<msg::OtherClientsPositionsMessage>(), B().i32(1).i32(1).vec(0, -1.0e9, 0).bytes, -1},
      {"chunk, empty", 176, decoderOf<grelk::ChunkDataMessage>(), Bytes(), -1},
      {"chunk, samples cut short", 176, decoderOf<grelk::ChunkDataMessage>(), B().u8(2).i32(0).i32(0).i32(0).i32(0).repeat(100, 0).bytes, -1},
      {"chunk, index far out", 176, decoderOf<grelk::ChunkDataMessage>(), B().u8(2).i32(1 << 30).i32(0).i32(0).i32(0).repeat(729, 0).bytes, -1},
      {"chunk without samples, a byte left over", 176, decoderOf<grelk::ChunkDataMessage>(), Bytes{0, 0}, -1},
      {"position, short", 136, decoderOf<msg::PositionMessage>(), Bytes(39, 0), -1},
      {"position, long", 136, decoderOf<msg::PositionMessage>(), Bytes(41, 0), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so the count of one below belongs to this case alone.
    testsupport::LogCapture log;
    Bytes received = c.payload;
    received.insert(received.end(), 8, 0);
    Coder coder(static_cast<std::uint32_t>(received.size()), received.data());
    // Only the case that declares 100 differs from its payload: 10 bytes and the 8 trailing ones
    // are there, 18 in all.
    const std::uint32_t declared =
        c.declared < 0 ? static_cast<std::uint32_t>(c.payload.size()) : static_cast<std::uint32_t>(c.declared);
    EXPECT_FALSE(c.decode(coder, declared));
    // A refusal leaves the coder where it stood, even when the fault lies late in the payload.
    EXPECT_EQ(coder.getPosition(), 0u);
    EXPECT_EQ(log.count("[error] Refused network message " + std::to_string(c.id) + ": "), 1u);
  }
}

TEST(NetworkPayloads, APayloadTooLongForAFrameIsNotEncoded) {
  testsupport::LogCapture log;
  Coder out;
  // The text's length takes four bytes, so 8179 characters make 8183, exactly the limit. One
  // character more makes 8184 and is refused.
  EXPECT_TRUE(framework::network::encodePayload(msg::ServerTextMessage(std::string(8179, 'a')), out));
  EXPECT_EQ(out.getPosition(), framework::network::kMaxPayloadSize);
  EXPECT_FALSE(framework::network::encodePayload(msg::ServerTextMessage(std::string(8180, 'a')), out));
  EXPECT_EQ(log.count("[error] Refused to send network message 173: its payload is over 8183 bytes"), 1u);
}

TEST(NetworkPayloads, NamesAreMadeShowableAndPositionsAndCratersChecked) {
  using framework::network::isAcceptableCraterRadius;
  using framework::network::isAcceptablePosition;
  using framework::network::toAcceptableName;
  // The literal is split because a hex escape takes in every hex digit after it: "\x01b" would be
  // one character. Control bytes and both bytes of the accented letter are dropped.
  EXPECT_EQ(toAcceptableName("a\x01" "b\xc3\xa9" "c\n"), "abc");
  EXPECT_EQ(toAcceptableName(std::string(40, 'n')), std::string(32, 'n'));
  // The bounds themselves are accepted, on either side of zero.
  EXPECT_TRUE(isAcceptablePosition(Vector4d(-100000.0, 5.0, 100000.0, 0.0)));
  EXPECT_FALSE(isAcceptablePosition(Vector4d(100000.5, 0.0, 0.0, 0.0)));
  EXPECT_FALSE(isAcceptablePosition(Vector4d(0.0, 0.0, 0.0, std::nan(""))));
  // The range runs from 1 to 16 with both ends included.
  EXPECT_TRUE(isAcceptableCraterRadius(1.0));
  EXPECT_TRUE(isAcceptableCraterRadius(16.0));
  EXPECT_FALSE(isAcceptableCraterRadius(0.5));
  EXPECT_FALSE(isAcceptableCraterRadius(16.5));
  EXPECT_FALSE(isAcceptableCraterRadius(HUGE_VAL));
  // NaN compares false with everything, so a check that only looks for values below 1 or above 16
  // would let it through.
  EXPECT_FALSE(isAcceptableCraterRadius(std::nan("")));
}

}  // namespace
