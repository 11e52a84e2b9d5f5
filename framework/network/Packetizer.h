#pragma once
// Writes network messages as frames (FrameFormat.h) and cuts a TCP
// connection's incoming byte stream back into packets.
//
// One reader per connection, fed by that connection's reads one after the
// other on its socket worker; it carries an unfinished frame (a payload, or
// half of a two-byte field) from one read to the next. A read is walked in
// place: every good frame becomes a Packet of its id whose buffer holds the
// payload followed by eight zero bytes (receivers decode from its start).
//
// The reader judges frames only by their bytes and writes no log lines: it
// reports through its callbacks and its connection decides what to say.
// Nothing is allocated for a frame before its id and length have passed
// their limits, so a peer cannot make it allocate more than 8191 bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace framework::data {
class Buffer;
class Packet;
}  // namespace framework::data

namespace framework::network {

class NetworkMessage_base;
// The connection whose bytes a reader cuts (framework/sockets); the reader
// only hands it on to its callbacks.
class TcpConnection;

class Packetizer {
 public:
  using Source = std::shared_ptr<TcpConnection>;
  using PacketCallback = std::function<void(const std::shared_ptr<data::Packet>&, const Source&)>;
  // A frame refused at its header (id or length out of range), with why.
  using RefusedCallback = std::function<void(const std::string& reason, const Source&)>;

  enum State : int { SeekStart = 0, ReadId = 1, ReadLength = 2, ReadPayload = 3, ReadChecksum = 4, ReadEnd = 5 };

  // One frame holding the message's encoding; null, with an "[error] "
  // line, when the encoding is longer than a frame can carry (8183 bytes)
  // or the message's id is outside 0 to 245. Shares nothing: any thread.
  static std::shared_ptr<data::Buffer> packetize(const NetworkMessage_base& message);

  // Runs one read's bytes through the reader, calling the callbacks for
  // every frame that ends in them, in order.
  void process(const std::shared_ptr<data::Buffer>& bytes, const Source& source);
  void process(const std::uint8_t* bytes, std::size_t size, const Source& source);

  // Drops the frame being read and waits for the next start byte.
  void reset();

  // A good frame.
  void setPacketCallback(PacketCallback callback) { m_PacketCallback = std::move(callback); }
  // A frame whose checksum did not match (with what was read of it).
  void setChecksumErrorCallback(PacketCallback callback) { m_ChecksumCallback = std::move(callback); }
  // A frame whose byte after the checksum was not 0x03.
  void setBadEndCallback(PacketCallback callback) { m_BadEndCallback = std::move(callback); }
  // A frame refused for its id or length; the rest of that read is skipped.
  void setRefusedCallback(RefusedCallback callback) { m_RefusedCallback = std::move(callback); }

  State getState() const { return m_State; }

 private:
  // Collects a little-endian u16 across reads; true once both bytes are in.
  bool takeFieldByte(std::uint8_t byte, std::uint16_t& value);
  // Handles a complete field of the current state; false when the rest of
  // the read is to be skipped.
  bool onField(std::uint16_t value, const Source& source);
  void refuse(const std::string& reason, const Source& source);

  std::shared_ptr<data::Packet> m_Packet;
  std::uint16_t m_Id = 0;
  std::uint16_t m_Count = 0;
  std::uint16_t m_Length = 0;
  std::uint16_t m_Checksum = 0;
  PacketCallback m_PacketCallback;
  PacketCallback m_ChecksumCallback;
  PacketCallback m_BadEndCallback;
  RefusedCallback m_RefusedCallback;
  State m_State = SeekStart;
  // The first byte of a two-byte field whose second byte is yet to come.
  bool m_HaveLowByte = false;
  std::uint8_t m_LowByte = 0;
};

}  // namespace framework::network
