// The frame reader of a TCP connection (network::Packetizer) on any byte
// stream cut into any reads: it never reads or writes outside its bytes,
// never allocates more than a frame's limit, and every packet it delivers
// is a frame that really stands, whole and with its checksum, in the
// stream: its id is 0 to 245, its buffer 8 to 8191 bytes ending in eight
// zero bytes, and the frame the writer makes of it is found in the stream.
//
// Input: reads one after the other, each a length byte L then L bytes (a
// last read may be shorter).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/data/Buffer.h"
#include "framework/data/Packet.h"
#include "framework/network/FrameFormat.h"
#include "framework/network/Packetizer.h"
#include "fuzz/FuzzSupport.h"

namespace {

using framework::data::Packet;
using framework::network::Packetizer;

void checkShape(const Packet& packet) {
  FUZZ_CHECK(packet.getId() < framework::network::kFrameIdLimit, "a packet with an id over 245");
  const std::size_t size = packet.getBuffer()->size();
  FUZZ_CHECK(size >= framework::network::kMinimumFrameLength && size <= framework::network::kMaximumFrameLength,
             "a packet buffer outside the frame length limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::vector<std::uint8_t>> reads;
  std::vector<std::uint8_t> stream;
  for (std::size_t i = 0; i < size;) {
    const std::size_t length = std::min<std::size_t>(data[i], size - i - 1);
    reads.emplace_back(data + i + 1, data + i + 1 + length);
    stream.insert(stream.end(), data + i + 1, data + i + 1 + length);
    i += 1 + length;
  }

  std::vector<std::shared_ptr<Packet>> delivered;
  std::size_t rejected = 0;
  Packetizer reader;
  reader.setPacketCallback([&](const std::shared_ptr<Packet>& packet, const Packetizer::Source&) {
    checkShape(*packet);
    delivered.push_back(packet);
  });
  const auto counted = [&](const std::shared_ptr<Packet>& packet, const Packetizer::Source&) {
    checkShape(*packet);
    ++rejected;
  };
  reader.setChecksumErrorCallback(counted);
  reader.setBadEndCallback(counted);
  reader.setRefusedCallback([&](const std::string&, const Packetizer::Source&) { ++rejected; });
  for (const std::vector<std::uint8_t>& read : reads) reader.process(read.data(), read.size(), nullptr);

  // A delivered frame takes at least 8 bytes, a refused one at least 3.
  FUZZ_CHECK(delivered.size() * 8 + rejected * 3 <= stream.size(), "more frames reported than the bytes hold");
  for (const std::shared_ptr<Packet>& packet : delivered) {
    const std::vector<std::uint8_t>& bytes = packet->getBuffer()->bytes();
    const std::size_t payload = bytes.size() - framework::network::kFrameOverhead;
    FUZZ_CHECK(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(payload), bytes.end(),
                           [](std::uint8_t b) { return b == 0; }),
               "a packet's buffer does not end in eight zero bytes");
    const std::shared_ptr<framework::data::Buffer> frame =
        framework::network::makeFrame(packet->getId(), bytes.data(), payload);
    FUZZ_CHECK(frame != nullptr, "a delivered packet cannot be framed again");
    FUZZ_CHECK(std::search(stream.begin(), stream.end(), frame->bytes().begin(), frame->bytes().end()) != stream.end(),
               "a delivered packet is not a frame of the stream");
  }
  return 0;
}
