/*
 * Turns a message into one framed buffer, and a byte stream back into packets with a state machine
 * that goes through start byte, id, length, payload, checksum and end byte. The pointer form of
 * process drives it: takeFieldByte gathers the two-byte fields, onField checks them and picks the
 * next state, and payload bytes are copied in place. The running checksum is a 16-bit sum of the
 * start byte, the id and length as whole values, and the payload bytes. This progress lives in
 * members, so one reader must not serve two streams at once.
 */
#include "framework/network/Packetizer.h"

#include <algorithm>
#include <cstring>

#include "framework/data/Buffer.h"
#include "framework/data/Coder.h"
#include "framework/data/Packet.h"
#include "framework/network/FrameFormat.h"
#include "framework/network/NetworkMessage_base.h"
#include "framework/platform/Logging.h"

namespace framework::network {

std::shared_ptr<data::Buffer> Packetizer::packetize(const NetworkMessage_base& message) {
  const int id = message.getTypeId();
  // Tested as an int, because the cast below would turn -1 into 65535.
  if (id < 0 || id >= kFrameIdLimit) {
    GRELK_ERROR("Refused to frame message id " << id << ": ids go from 0 to " << (kFrameIdLimit - 1));
    return nullptr;
  }
  // The coder's size is a hard limit: an encoding that would pass the
  // scratch area throws instead of writing past it.
  Coder scratch(kFrameScratchLength);
  try {
    message.encode(scratch);
  } catch (const CoderRangeError&) {
    GRELK_ERROR("Refused to frame message " << id << ": its payload is longer than " << kMaximumPayloadLength
                                            << " bytes");
    return nullptr;
  }
  // The coder's position marks the end of the encoding, so the unused rest of the scratch area
  // stays out of the frame.
  return makeFrame(static_cast<std::uint16_t>(id), scratch.getData().data(), scratch.getPosition());
}

void Packetizer::process(const std::shared_ptr<data::Buffer>& bytes, const Source& source) {
  if (bytes) process(bytes->data(), bytes->size(), source);
}

void Packetizer::reset() {
  m_Packet.reset();
  m_Id = 0;
  m_Count = 0;
  m_Length = 0;
  m_Checksum = 0;
  m_State = SeekStart;
  m_HaveLowByte = false;
  m_LowByte = 0;
}

bool Packetizer::takeFieldByte(std::uint8_t byte, std::uint16_t& value) {
  if (!m_HaveLowByte) {
    m_LowByte = byte;
    m_HaveLowByte = true;
    return false;
  }
  m_HaveLowByte = false;
  // The low byte comes first: 0x34 and then 0x12 give 0x1234.
  value = static_cast<std::uint16_t>(m_LowByte | (byte << 8));
  return true;
}

void Packetizer::refuse(const std::string& reason, const Source& source) {
  // Resetting first means the callback finds the reader already waiting for a start byte.
  reset();
  if (m_RefusedCallback) m_RefusedCallback(reason, source);
}

bool Packetizer::onField(std::uint16_t value, const Source& source) {
  switch (m_State) {
    case ReadId:
      if (value >= kFrameIdLimit) {
        refuse("message id " + std::to_string(value) + " is outside 0 to " + std::to_string(kFrameIdLimit - 1),
               source);
        return false;
      }
      m_Id = value;
      m_Checksum = static_cast<std::uint16_t>(m_Checksum + value);
      m_State = ReadLength;
      return true;
    case ReadLength:
      if (value < kMinimumFrameLength || value > kMaximumFrameLength) {
        refuse("frame length " + std::to_string(value) + " is outside " + std::to_string(kMinimumFrameLength) +
                   " to " + std::to_string(kMaximumFrameLength),
               source);
        return false;
      }
      m_Length = value;
      m_Checksum = static_cast<std::uint16_t>(m_Checksum + value);
      m_Packet = std::make_shared<data::Packet>(m_Id, m_Length);
      // A frame of the minimum length has no payload to wait for.
      m_State = m_Length == kMinimumFrameLength ? ReadChecksum : ReadPayload;
      return true;
    case ReadChecksum:
      if (value == m_Checksum) {
        m_State = ReadEnd;
      } else {
        // The local pointer keeps the packet for the callback, since reset drops the member.
        const std::shared_ptr<data::Packet> packet = m_Packet;
        reset();
        if (m_ChecksumCallback) m_ChecksumCallback(packet, source);
      }
      return true;
    default:
      return true;
  }
}

void Packetizer::process(const std::uint8_t* bytes, std::size_t size, const Source& source) {
  std::size_t i = 0;
  while (i < size) {
    switch (m_State) {
      case ReadId:
      case ReadLength:
      case ReadChecksum: {
        std::uint16_t value = 0;
        if (takeFieldByte(bytes[i++], value) && !onField(value, source)) return;
        break;
      }
      case ReadPayload: {
        // With a length of 20 and an overhead of 8 the payload is 12 bytes. If 5 are in and the
        // read has 4 left, 4 are copied and the state stays until a later read brings the last 3.
        const std::size_t wanted = static_cast<std::size_t>(m_Length - kFrameOverhead - m_Count);
        const std::size_t taken = std::min(wanted, size - i);
        std::uint8_t* out = m_Packet->getBuffer()->data() + m_Count;
        std::memcpy(out, bytes + i, taken);
        for (std::size_t k = 0; k < taken; ++k) m_Checksum = static_cast<std::uint16_t>(m_Checksum + bytes[i + k]);
        i += taken;
        m_Count = static_cast<std::uint16_t>(m_Count + taken);
        if (m_Count == m_Length - kFrameOverhead) m_State = ReadChecksum;
        break;
      }
      case ReadEnd: {
        // The byte is used up whether or not it matches, so the search for the next start begins
        // after it.
        const bool good = bytes[i++] == kFrameEnd;
        const std::shared_ptr<data::Packet> packet = m_Packet;
        reset();
        const PacketCallback& callback = good ? m_PacketCallback : m_BadEndCallback;
        if (callback) callback(packet, source);
        break;
      }
      default: {
        const void* start = std::memchr(bytes + i, kFrameStart, size - i);
        if (start == nullptr) return;
        i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(start) - bytes) + 1;
        // Must come before the next two lines, as it clears the checksum and the state they set.
        reset();
        m_Checksum = kFrameStart;
        m_State = ReadId;
        break;
      }
    }
  }
}

}  // namespace framework::network
