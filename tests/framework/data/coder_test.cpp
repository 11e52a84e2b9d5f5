/*
 * Writes values into byte buffers, reads them back, and compares both the values and the exact
 * bytes. A coder has a fixed size and one position that writes and reads both move. A round trip
 * therefore writes with one coder and gives its buffer to a second one, which starts at zero. The
 * bytes carry no type marks, so reads must come in the order of the writes. Packets and buffers
 * are checked at the end for what they share and what they copy.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "framework/data/Coder.h"
#include "framework/data/Buffer.h"
#include "framework/data/Packet.h"

using framework::Coder;
using framework::CoderRangeError;
using framework::Vector3d;
using framework::Vector4d;
using framework::data::Buffer;
using framework::math::GrelkQuaternion;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The local keeps the buffer alive until its bytes are in the returned vector. Only the part
// written so far comes back, not the coder's whole size.
Bytes written(const Coder& coder) {
  const auto buffer = coder.getBuffer();
  return buffer->bytes();
}

TEST(Coder, WritesRawLittleEndianNumbersAndCountedText) {
  Coder coder(64);
  coder.put(std::int32_t{1});
  coder.putString("abc");
  coder.put(std::uint16_t{0x0102});
  coder.put(true);
  // The sign and exponent byte 0xC0 is the highest of the eight, so in little-endian order it
  // comes last, after seven zeros. The whole image is 4 + 7 + 2 + 1 + 8 = 22 bytes, although the
  // coder has room for 64.
  coder.put(-2.0);  // 0xC000000000000000
  EXPECT_EQ((Bytes{0x01, 0, 0, 0, 0x03, 0, 0, 0, 'a', 'b', 'c', 0x02, 0x01, 0x01,
                   0, 0, 0, 0, 0, 0, 0, 0xC0}),
            written(coder));
}

TEST(Coder, EveryFixedTypeRoundTrips) {
  Coder coder(512);
  coder.put(std::int32_t{-5});
  coder.put(std::uint32_t{4000000000u});
  coder.put(std::int64_t{-9000000000LL});
  coder.put(std::uint64_t{18000000000000000000ULL});
  coder.put(false);
  coder.put(1.25f);
  coder.put(3.5);
  coder.put(Vector3d(1, 2, 3, 4));
  coder.put(Vector4d(-1, -2, -3, 0));
  coder.put(GrelkQuaternion(0.5, 0.5, 0.5, 0.5));
  coder.put(framework::ChunkIndex(-7, 8, 9));
  coder.putString("");
  // One term per put, 153 bytes in all. Both vector types take four doubles, a chunk index takes
  // 16 bytes though it is built from three numbers, and the empty text still costs its 4-byte
  // count.
  EXPECT_EQ(4u + 4 + 8 + 8 + 1 + 4 + 8 + 32 + 32 + 32 + 16 + 4, coder.getPosition());

  Coder reader(coder.getBuffer());
  EXPECT_EQ(-5, reader.read<std::int32_t>());
  EXPECT_EQ(4000000000u, reader.read<std::uint32_t>());
  EXPECT_EQ(-9000000000LL, reader.read<std::int64_t>());
  EXPECT_EQ(18000000000000000000ULL, reader.read<std::uint64_t>());
  EXPECT_FALSE(reader.read<bool>());
  EXPECT_EQ(1.25f, reader.read<float>());
  EXPECT_EQ(3.5, reader.read<double>());
  EXPECT_EQ(Vector3d(1, 2, 3, 4), reader.read<Vector3d>());
  EXPECT_EQ(Vector4d(-1, -2, -3, 0), reader.read<Vector4d>());
  EXPECT_EQ(GrelkQuaternion(0.5, 0.5, 0.5, 0.5), reader.read<GrelkQuaternion>());
  EXPECT_EQ(framework::ChunkIndex(-7, 8, 9), reader.read<framework::ChunkIndex>());
  // Starts non-empty so that a read which left the string untouched would be noticed.
  std::string text = "old";
  reader.getString(text);
  EXPECT_EQ("", text);
  EXPECT_FALSE(reader.hasMore());
}

TEST(Coder, AnyNonZeroByteReadsAsTrue) {
  // A bool holding 2 would be undefined behaviour in C++, so the read has to turn the byte into
  // true or false rather than copy it.
  const std::uint8_t bytes[] = {2, 0, 255};
  Coder reader(3, bytes);
  EXPECT_TRUE(reader.read<bool>());
  EXPECT_FALSE(reader.read<bool>());
  EXPECT_TRUE(reader.read<bool>());
}

TEST(Coder, EmptyCasesMoveAsSpecified) {
  EXPECT_TRUE(Coder(256).getBuffer()->empty());

  const std::uint8_t zeroCount[] = {0, 0, 0, 0, 9};
  // The count takes 4 of the 5 bytes. The 9 behind it must stay unread, which the position of 4
  // shows.
  Coder reader(5, zeroCount);
  std::string text = "x";
  reader.getString(text);
  EXPECT_EQ("", text);
  EXPECT_EQ(4u, reader.getPosition());

  Coder sub(3);
  // Asking for nothing still replaces the target: its size drops from 3 to 0, while the reader
  // stays where it is.
  reader.getCoder(sub, 0);
  EXPECT_EQ(0u, sub.getSize());
  EXPECT_EQ(0u, sub.getPosition());
  EXPECT_EQ(4u, reader.getPosition());

  EXPECT_EQ(0u, Coder(std::shared_ptr<Buffer>()).getSize());
}

TEST(Coder, AppendsOnlyTheWrittenBytesOfAnotherCoder) {
  Coder part(100);
  part.put(std::uint32_t{0xAABBCCDD});
  // Seven bytes are free after the first put. The other coder's full size of 100 would not fit,
  // but the 4 bytes written to it do.
  Coder whole(8);
  whole.put(std::uint8_t{7});
  whole.put(part);
  EXPECT_EQ((Bytes{7, 0xDD, 0xCC, 0xBB, 0xAA}), written(whole));
}

TEST(Coder, GetCoderCopiesTheNextBytesAndMovesPastThem) {
  const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
  Coder reader(5, bytes);
  reader.skip(1);
  Coder sub;
  reader.getCoder(sub, 3);
  EXPECT_EQ(4u, reader.getPosition());
  // The skip put the reader at 1, so bytes 1 to 3 are copied and it ends at 4. The new coder
  // starts at its own position 0 with all 3 bytes still to read.
  EXPECT_EQ((Bytes{2, 3, 4}), sub.getData());
  EXPECT_EQ(3u, sub.remaining());
}

// Every access that would pass the size throws and leaves the coder as it
// was; under AddressSanitizer any stray byte outside the buffer would fail.
TEST(Coder, NeverReadsOrWritesPastItsSize) {
  Coder writer(6);
  writer.put(std::uint32_t{1});
  EXPECT_THROW(writer.put(std::uint32_t{2}), CoderRangeError);
  EXPECT_THROW(writer.put(1.0), CoderRangeError);
  EXPECT_THROW(writer.putString("abc"), CoderRangeError);  // count fits, text does not
  EXPECT_EQ(4u, writer.getPosition());
  // getData shows all 6 bytes, unlike getBuffer, so the two trailing zeros prove that no refused
  // put wrote part of its value.
  EXPECT_EQ((Bytes{1, 0, 0, 0, 0, 0}), writer.getData());
  Coder big(10);
  big.put(std::uint64_t{0});
  EXPECT_THROW(writer.put(big), CoderRangeError);
  // Exactly filling the last 2 bytes is allowed. After that even a one-byte value is refused.
  writer.put(std::uint16_t{0xFFFF});
  EXPECT_EQ(0u, writer.remaining());
  EXPECT_THROW(writer.put(false), CoderRangeError);

  const std::uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'};
  Coder reader(6, bytes);
  std::string text;
  // The end must not be found by a 32-bit sum: 4 + 0xFFFFFFFF wraps round to 3, which would look
  // as if it lay inside the 6 bytes. The failed read also has to give back the 4 bytes of the
  // count.
  EXPECT_THROW(reader.getString(text), CoderRangeError);  // count near 2^32, 2 bytes left
  EXPECT_EQ(0u, reader.getPosition());
  EXPECT_THROW(reader.read<std::uint64_t>(), CoderRangeError);
  Coder sub;
  EXPECT_THROW(reader.getCoder(sub, 7), CoderRangeError);
  EXPECT_THROW(reader.getCoder(sub, std::numeric_limits<std::uint32_t>::max()), CoderRangeError);
  EXPECT_THROW(reader.skip(7), CoderRangeError);
  EXPECT_EQ(0u, reader.getPosition());
  EXPECT_EQ(0xFFFFFFFFu, reader.read<std::uint32_t>());
  EXPECT_THROW(reader.read<std::uint32_t>(), CoderRangeError);
  EXPECT_EQ(4u, reader.getPosition());

  // The text count is checked against what is left, even with nothing left.
  const std::uint8_t justCount[] = {1, 0, 0, 0};
  Coder shortText(4, justCount);
  EXPECT_THROW(shortText.getString(text), CoderRangeError);
}

// encode and decode must handle the members in the same order, since nothing in the bytes tells
// one from the other.
struct Pair : framework::Codeable {
  std::int32_t a = 0;
  std::string b;
  void encode(Coder& coder) const override {
    coder.put(a);
    coder.putString(b);
  }
  void decode(Coder& coder) override {
    coder.get(a);
    coder.getString(b);
  }
};

TEST(Coder, CodeablesWriteAndReadThemselves) {
  Pair out;
  out.a = 42;
  out.b = "grelk";
  Coder coder(32);
  coder.encode(out);
  Pair in;
  Coder reader(coder.getBuffer());
  reader.decode(in);
  EXPECT_EQ(42, in.a);
  EXPECT_EQ("grelk", in.b);
  EXPECT_FALSE(reader.hasMore());
}

TEST(Coder, AssignReplacesContentsAndRewinds) {
  Coder coder(2);
  coder.put(std::uint16_t{5});
  const std::uint8_t bytes[] = {9, 8, 7};
  // The new contents may be longer than the old size: 3 bytes replace 2, and the position goes
  // from 2 back to 0 so that reading starts at the 9.
  coder.assign(bytes, 3);
  EXPECT_EQ(0u, coder.getPosition());
  EXPECT_EQ(3u, coder.getSize());
  EXPECT_EQ(9, coder.read<std::uint8_t>());
  coder.rewind();
  EXPECT_EQ(0u, coder.getPosition());
}

TEST(Packet, SharesItsBufferAndSizesNewOnes) {
  // The uint16 argument selects the constructor that makes a new buffer, here 12 zero bytes. The
  // other one takes an existing buffer and shares it, also with copies of the packet.
  framework::data::Packet sized(174, std::uint16_t{12});
  EXPECT_EQ(174, sized.getId());
  EXPECT_EQ(Bytes(12, 0), sized.getBuffer()->bytes());

  auto buffer = std::make_shared<Buffer>(3);
  framework::data::Packet shared(182, buffer);
  framework::data::Packet copy = shared;
  EXPECT_EQ(buffer, copy.getBuffer());
}

TEST(Buffer, CopiesFromBytesAndFromTheStartOfAnotherBuffer) {
  const std::uint8_t bytes[] = {1, 2, 3, 4};
  auto source = std::make_shared<Buffer>(4, bytes);
  // A smaller size takes the leading bytes. A size beyond the source's 4 throws instead of
  // padding.
  EXPECT_EQ((Bytes{1, 2}), Buffer(2, source).bytes());
  EXPECT_THROW(Buffer(5, source), std::out_of_range);
  EXPECT_EQ(source, source->shared_from_this());
}

}  // namespace

namespace {
TEST(Coder, TakeBufferHandsOverTheWrittenBytesAndEmptiesTheCoder) {
  Coder coder(8);
  coder.put(std::uint16_t{0x0201});
  const auto buffer = coder.takeBuffer();
  EXPECT_EQ((Bytes{1, 2}), buffer->bytes());
  // The coder is left with size 0, not with its old 8 bytes of room, so it needs new contents
  // before it can be used again.
  EXPECT_EQ(0u, coder.getSize());
  EXPECT_THROW(coder.put(std::uint8_t{1}), CoderRangeError);
}
}  // namespace
