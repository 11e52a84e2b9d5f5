// The TCP frame, byte for byte: the writer's frames, and the reader cutting
// a byte stream back into packets however the stream is split, refusing
// what breaks the format and finding its place again after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/data/Buffer.h"
#include "framework/data/Coder.h"
#include "framework/data/Packet.h"
#include "framework/network/FrameFormat.h"
#include "framework/network/Packetizer.h"
#include "sockets/RawMessage.h"
#include "support/LogCapture.h"

namespace {

using framework::data::Buffer;
using framework::data::Packet;
using framework::network::Packetizer;
using socketstest::bytesOf;
using socketstest::hexBytes;
using socketstest::RawMessage;

// A refusal by the writer comes back as an empty vector. That can't be mistaken for a frame, since
// even one without a payload has 8 bytes: start, id, length, checksum and end.
std::vector<std::uint8_t> frameOf(int id, const std::vector<std::uint8_t>& payload) {
  const auto frame = Packetizer::packetize(RawMessage(id, payload));
  return frame ? bytesOf(*frame) : std::vector<std::uint8_t>{};
}

// The 4 bytes on top of the text are for the length that putString writes before it: 250 letters
// give a payload of 254 bytes, "abc" gives 7.
std::vector<std::uint8_t> textPayload(const std::string& text) {
  framework::Coder coder(static_cast<std::uint32_t>(text.size() + 4));
  coder.putString(text);
  return coder.getData();
}

std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// What a reader reported, in order: "packet <id> <payload bytes>",
// "checksum <id>", "bad end <id>" or "refused <reason>".
struct ReaderLog {
  Packetizer reader;
  std::vector<std::string> events;
  // Only good packets are kept here; one with a bad checksum or end leaves just its event. Holding
  // the pointers lets a test look into the buffers after feed has returned.
  std::vector<std::shared_ptr<Packet>> packets;

  ReaderLog() {
    // The callbacks capture this, so a ReaderLog has to stay where it was built: a copy or a moved
    // one would still report into the first object.
    reader.setPacketCallback([this](const std::shared_ptr<Packet>& packet, const Packetizer::Source&) {
      packets.push_back(packet);
      // The size is that of the packet's buffer, which is as long as the whole frame. A payload of
      // 4 bytes is therefore logged as 12, an empty one as 8.
      events.push_back("packet " + std::to_string(packet->getId()) + " " +
                       std::to_string(packet->getBuffer()->size()));
    });
    reader.setChecksumErrorCallback([this](const std::shared_ptr<Packet>& packet, const Packetizer::Source&) {
      events.push_back("checksum " + std::to_string(packet->getId()));
    });
    reader.setBadEndCallback([this](const std::shared_ptr<Packet>& packet, const Packetizer::Source&) {
      events.push_back("bad end " + std::to_string(packet->getId()));
    });
    reader.setRefusedCallback(
        [this](const std::string& reason, const Packetizer::Source&) { events.push_back("refused " + reason); });
  }

  // The tests read events as soon as this returns, so they count on process calling the callbacks
  // before it comes back. What is left of an unfinished frame stays in the reader for the next
  // feed.
  void feed(const std::vector<std::uint8_t>& bytes) { reader.process(bytes.data(), bytes.size(), nullptr); }
};

struct WrittenFrame {
  const char* what;
  int id;
  std::vector<std::uint8_t> payload;
  std::string expected;  // the whole frame in hex, or "" for "refused"
};

TEST(FrameWriter, WritesEachFrameByteForByte) {
  // The checksum adds 2, the id, the length and the payload bytes, low byte first. The worked
  // example gives 2 + 174 + 12 + 1 = 189 = 0xBD; the last id gives 2 + 245 + 9 + 255 = 511 =
  // 0x01FF, so the carry into the high byte is covered too.
  const std::vector<WrittenFrame> cases = {
      {"the worked example", 174, {1, 0, 0, 0}, "02 AE 00 0C 00 01 00 00 00 BD 00 03"},
      {"an empty payload", 0, {}, "02 00 00 08 00 0A 00 03"},
      {"the last id", 245, {0xFF}, "02 F5 00 09 00 FF FF 01 03"},
      {"an id over the limit", 246, {}, ""},
      {"a negative id", -1, {}, ""},
  };
  for (const WrittenFrame& c : cases) {
    // A fresh capture for each case keeps the refusal of one from being counted in the next.
    testsupport::LogCapture log;
    const std::vector<std::uint8_t> frame = frameOf(c.id, c.payload);
    if (c.expected.empty()) {
      EXPECT_TRUE(frame.empty()) << c.what;
      EXPECT_EQ(log.count({"[error] ", "Refused to frame message"}), 1u) << c.what;
    } else {
      EXPECT_EQ(frame, hexBytes(c.expected)) << c.what;
    }
  }
}

TEST(FrameWriter, TheLengthAndChecksumOfALongTextAreLittleEndian) {
  // Id 173 holding 250 letters "a": payload 254 bytes, length 262, checksum
  // 2 + 173 + 262 + 250 + 250 * 97 = 0x6169.
  const std::vector<std::uint8_t> frame = frameOf(173, textPayload(std::string(250, 'a')));
  // An assertion rather than an expectation, because the iterators below would leave a shorter
  // frame.
  ASSERT_EQ(frame.size(), 262u);
  // The length sits after the start byte and the two id bytes: 262 = 0x0106, so 06 comes first.
  // The checksum is the two bytes before the end byte.
  EXPECT_EQ(std::vector<std::uint8_t>(frame.begin() + 3, frame.begin() + 5), hexBytes("06 01"));
  EXPECT_EQ(std::vector<std::uint8_t>(frame.end() - 3, frame.end() - 1), hexBytes("69 61"));
  EXPECT_EQ(frame.back(), 0x03);
}

TEST(FrameWriter, RefusesAnEncodingOverTheLimitWithALogLine) {
  testsupport::LogCapture log;
  // With the 8 bytes around the payload, 8183 makes the longest frame allowed, 8191; one byte more
  // would make 8192.
  EXPECT_EQ(frameOf(100, std::vector<std::uint8_t>(8183, 7)).size(), 8191u);
  EXPECT_TRUE(frameOf(100, std::vector<std::uint8_t>(8184, 7)).empty());
  // Longer than the writer's scratch area: refused before anything is written past it.
  EXPECT_TRUE(frameOf(100, std::vector<std::uint8_t>(20000, 7)).empty());
  EXPECT_EQ(log.count({"[error] ", "Refused to frame message 100"}), 2u);
}

TEST(FrameReader, DeliversTheWorkedExampleWithItsPaddedBuffer) {
  ReaderLog log;
  log.feed(hexBytes("02 AE 00 0C 00 01 00 00 00 BD 00 03"));
  ASSERT_EQ(log.packets.size(), 1u);
  EXPECT_EQ(log.packets[0]->getId(), 174);
  // The buffer is as long as the frame, 12 bytes: the 4 of the payload, then 8 zeros.
  EXPECT_EQ(bytesOf(*log.packets[0]->getBuffer()), hexBytes("01 00 00 00 00 00 00 00 00 00 00 00"));
  EXPECT_EQ(log.reader.getState(), Packetizer::SeekStart);
}

struct ReadCase {
  const char* what;
  std::vector<std::vector<std::uint8_t>> reads;
  std::vector<std::string> expected;
};

TEST(FrameReader, JudgesFramesByIdLengthChecksumAndEnd) {
  const auto good = frameOf(174, {1, 0, 0, 0});
  const auto other = frameOf(3, {9, 8});
  std::vector<std::uint8_t> badSum = good;
  // Index 9 is the low checksum byte, after 5 header bytes and 4 of payload. Flipping one bit
  // turns BD into BC and leaves the length right, so the reader still finds where the frame ends.
  badSum[9] ^= 0x01;
  std::vector<std::uint8_t> badEnd = good;
  badEnd.back() = 0x04;
  // A frame with an id or length the reader refuses; the checksum is right.
  const auto header = [](std::uint16_t id, std::uint16_t length) {
    std::vector<std::uint8_t> frame = {0x02, std::uint8_t(id & 0xFF), std::uint8_t(id >> 8),
                                       std::uint8_t(length & 0xFF), std::uint8_t(length >> 8)};
    // The three bytes pushed below bring the frame to exactly the stated length. Lengths under 8
    // can't be met, so those frames stay at 8 bytes with a header that says less. The filler 0x41
    // is not a start byte.
    if (length >= 8 && length < 9000) frame.resize(length - 3, 0x41);
    const std::uint16_t sum = framework::network::frameChecksum(id, frame.data() + 5, frame.size() - 5);
    frame.push_back(std::uint8_t(sum & 0xFF));
    frame.push_back(std::uint8_t(sum >> 8));
    frame.push_back(0x03);
    return frame;
  };
  // A refused id or length costs the rest of that read: the good frame behind id 246 is lost in
  // the same read but delivered from the next. A bad checksum or end byte costs only its own
  // frame, as its length could still be followed.
  const std::vector<ReadCase> cases = {
      {"two frames in one read", {joined({good, other})}, {"packet 174 12", "packet 3 10"}},
      {"an empty payload", {hexBytes("02 00 00 08 00 0A 00 03")}, {"packet 0 8"}},
      {"garbage before the start byte", {joined({hexBytes("FF 00 41 03"), good})}, {"packet 174 12"}},
      {"id 245", {header(245, 8)}, {"packet 245 8"}},
      {"id 246, and the frame after it in the same read",
       {joined({header(246, 8), good})},
       {"refused message id 246 is outside 0 to 245"}},
      {"id 246, and a frame in the next read",
       {header(246, 8), good},
       {"refused message id 246 is outside 0 to 245", "packet 174 12"}},
      {"length 8191", {header(7, 8191)}, {"packet 7 8191"}},
      {"length 8192", {header(7, 8192)}, {"refused frame length 8192 is outside 8 to 8191"}},
      {"length 7", {header(7, 7)}, {"refused frame length 7 is outside 8 to 8191"}},
      {"length 0", {header(7, 0)}, {"refused frame length 0 is outside 8 to 8191"}},
      {"a bad checksum, then a good frame in the same read",
       {joined({badSum, other})},
       {"checksum 174", "packet 3 10"}},
      {"a bad end byte, then a good frame", {joined({badEnd, other})}, {"bad end 174", "packet 3 10"}},
  };
  for (const ReadCase& c : cases) {
    ReaderLog log;
    // The reads of one case go to the same reader, so its state carries over between them, while
    // each case starts with a new one.
    for (const auto& read : c.reads) log.feed(read);
    EXPECT_EQ(log.events, c.expected) << c.what;
  }
}

TEST(FrameReader, AFrameSplitAtEveryByteIsDeliveredOnceAfterItsEnd) {
  // Two frames, so that every field (the two-byte id, length and checksum
  // among them) is cut between two reads somewhere.
  const std::vector<std::uint8_t> stream = joined({frameOf(174, {1, 0, 0, 0}), frameOf(173, textPayload("abc"))});
  // The stream is 12 + 15 = 27 bytes long. The cuts at 0 and 27 make one of the two reads empty,
  // which the reader has to take without any effect.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    ReaderLog log;
    log.feed(std::vector<std::uint8_t>(stream.begin(), stream.begin() + cut));
    const std::size_t afterFirstRead = log.packets.size();
    log.feed(std::vector<std::uint8_t>(stream.begin() + cut, stream.end()));
    EXPECT_EQ(log.events, (std::vector<std::string>{"packet 174 12", "packet 173 15"})) << "cut at " << cut;
    // Cuts up to 11 deliver nothing in the first read, 12 to 26 the first frame, and 27 both.
    EXPECT_EQ(afterFirstRead, (cut >= 12 ? 1u : 0u) + (cut == stream.size() ? 1u : 0u)) << "cut at " << cut;
    ASSERT_EQ(log.packets.size(), 2u);
    EXPECT_EQ(bytesOf(*log.packets[1]->getBuffer()), joined({textPayload("abc"), std::vector<std::uint8_t>(8, 0)}));
  }
}

TEST(FrameReader, AFrameFedOneByteAtATimeIsDeliveredOnce) {
  const std::vector<std::uint8_t> frame = frameOf(173, textPayload(std::string(250, 'a')));
  ReaderLog log;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    log.feed({frame[i]});
    // Nothing may be reported before the end byte, even once the payload and checksum are
    // complete.
    EXPECT_EQ(log.packets.size(), i + 1 == frame.size() ? 1u : 0u) << "after byte " << i;
  }
  ASSERT_EQ(log.packets.size(), 1u);
  EXPECT_EQ(log.packets[0]->getId(), 173);
  EXPECT_EQ(log.packets[0]->getBuffer()->size(), 262u);
}

TEST(FrameReader, ResetDropsAnUnfinishedFrame) {
  const std::vector<std::uint8_t> frame = frameOf(174, {1, 0, 0, 0});
  ReaderLog log;
  // Seven bytes are the header and half the payload, so the reader stops in the middle of a frame.
  log.feed(std::vector<std::uint8_t>(frame.begin(), frame.begin() + 7));
  log.reader.reset();
  // The remaining bytes, 00 00 BD 00 03, would complete the frame if reset had kept the first
  // part. They hold no 0x02, so the reader now skips them as garbage and is ready for the whole
  // frame fed next.
  log.feed(std::vector<std::uint8_t>(frame.begin() + 7, frame.end()));
  EXPECT_TRUE(log.events.empty());
  log.feed(frame);
  EXPECT_EQ(log.events, (std::vector<std::string>{"packet 174 12"}));
}

}  // namespace
