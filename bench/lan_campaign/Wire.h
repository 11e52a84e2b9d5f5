#pragma once
// Bytes and sockets as a hostile peer uses them: frames built by hand (so
// that ids, lengths and checksums can lie), payload fields in the wire's
// little-endian order, and a plain blocking socket on 127.0.0.1 that never
// raises SIGPIPE and says whether the host ended it.
#include <cstdint>
#include <string>
#include <vector>

namespace campaign {

using Bytes = std::vector<std::uint8_t>;

void putU16(Bytes& bytes, std::uint16_t value);
void putU32(Bytes& bytes, std::uint32_t value);
void putDouble(Bytes& bytes, double value);
// i32 length, then the bytes.
void putText(Bytes& bytes, const std::string& text);

// A frame as the game writes one: 0x02, id, length (payload + 8), payload,
// the additive checksum, 0x03. The id and length are what the caller says,
// so either may lie; the checksum is right unless badChecksum.
Bytes frame(std::uint16_t id, const Bytes& payload, bool badChecksum = false);
Bytes frameWithLength(std::uint16_t id, std::uint16_t length, const Bytes& payload);

// A position message's payload (136): time, then x, y, z, w.
Bytes positionPayload(double x, double y, double z, double w = 1.0);
// A join (171) or leave (172): client id, then the name.
Bytes identityPayload(std::int32_t id, const std::string& name);

// How one socket operation went.
enum class Io { Done, WouldBlock, EndedByHost, Failed };

class PeerSocket {
 public:
  PeerSocket() = default;
  ~PeerSocket();
  PeerSocket(const PeerSocket&) = delete;
  PeerSocket& operator=(const PeerSocket&) = delete;

  // Connects to 127.0.0.1:port; false when refused.
  bool connect(std::uint16_t port);
  bool isOpen() const { return m_Fd >= 0; }
  // Writes all the bytes, waiting at most timeoutMs for room.
  Io write(const Bytes& bytes, int timeoutMs = 2000);
  // Reads what is there, waiting at most timeoutMs for the first byte.
  Io read(Bytes& into, int timeoutMs);
  // Reads and drops whatever has arrived, without waiting.
  Io drain();
  // Closes with a reset instead of an orderly end.
  void reset();
  void close();
  void setReceiveBuffer(int bytes);

 private:
  int m_Fd = -1;
};

}  // namespace campaign
