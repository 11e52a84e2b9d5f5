/*
 * Builds frames byte by byte and carries them over one loopback TCP socket. The put functions
 * append fields, the payload functions combine them, and frameWithLength wraps the result.
 * PeerSocket owns its descriptor, with -1 for none, and sends and receives without blocking, using
 * poll where a wait is wanted.
 */
#include "Wire.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace campaign {

void putU16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putU32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The bits are copied unchanged, so NaN and infinities survive: 1.0 becomes six zero bytes, then
// f0 3f.
void putDouble(Bytes& bytes, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int shift = 0; shift < 64; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void putText(Bytes& bytes, const std::string& text) {
  putU32(bytes, static_cast<std::uint32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

Bytes frameWithLength(std::uint16_t id, std::uint16_t length, const Bytes& payload) {
  Bytes bytes{0x02};
  putU16(bytes, id);
  putU16(bytes, length);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  // Covers everything from the 0x02 to the end of the payload, modulo 65536. Id 171 with length 8
  // and no payload gives 2 + 171 + 8 = 181, written b5 00.
  std::uint16_t sum = 0;
  for (const std::uint8_t byte : bytes) sum = static_cast<std::uint16_t>(sum + byte);
  putU16(bytes, sum);
  bytes.push_back(0x03);
  return bytes;
}

Bytes frame(std::uint16_t id, const Bytes& payload, bool badChecksum) {
  Bytes bytes = frameWithLength(id, static_cast<std::uint16_t>(payload.size() + 8), payload);
  // The frame ends in checksum low, checksum high, 0x03, so this is the low byte; the XOR always
  // changes it.
  if (badChecksum) bytes[bytes.size() - 3] ^= 0x5a;
  return bytes;
}

Bytes positionPayload(double x, double y, double z, double w) {
  Bytes bytes;
  putDouble(bytes, 1.0);
  putDouble(bytes, x);
  putDouble(bytes, y);
  putDouble(bytes, z);
  putDouble(bytes, w);
  return bytes;
}

Bytes identityPayload(std::int32_t id, const std::string& name) {
  Bytes bytes;
  putU32(bytes, static_cast<std::uint32_t>(id));
  putText(bytes, name);
  return bytes;
}

PeerSocket::~PeerSocket() { close(); }

bool PeerSocket::connect(std::uint16_t port) {
  // Lets one object connect again without leaking its old descriptor.
  close();
  m_Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_Fd < 0) return false;
  const int one = 1;
  setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(m_Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close();
    return false;
  }
  return true;
}

namespace {

// Also true on an error or hang-up, which the next send or recv then reports.
bool waitFor(int fd, short events, int timeoutMs) {
  pollfd entry{fd, events, 0};
  return ::poll(&entry, 1, timeoutMs) > 0;
}

// Reads errno, so it must directly follow the failed call.
Io failure() {
  return errno == EPIPE || errno == ECONNRESET ? Io::EndedByHost : Io::Failed;
}

}  // namespace

// The timeout applies to each wait for room, not to the whole write. WouldBlock may come after
// part of the bytes went out.
Io PeerSocket::write(const Bytes& bytes, int timeoutMs) {
  if (m_Fd < 0) return Io::Failed;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(m_Fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitFor(m_Fd, POLLOUT, timeoutMs)) return Io::WouldBlock;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return failure();
  }
  return Io::Done;
}

// Appends at most one chunk of 16384 bytes; the caller clears the buffer.
Io PeerSocket::read(Bytes& into, int timeoutMs) {
  if (m_Fd < 0) return Io::Failed;
  if (timeoutMs > 0 && !waitFor(m_Fd, POLLIN, timeoutMs)) return Io::WouldBlock;
  std::uint8_t chunk[16384];
  const ssize_t n = ::recv(m_Fd, chunk, sizeof chunk, MSG_DONTWAIT);
  if (n > 0) {
    into.insert(into.end(), chunk, chunk + n);
    return Io::Done;
  }
  if (n == 0) return Io::EndedByHost;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Io::WouldBlock;
  return failure();
}

Io PeerSocket::drain() {
  Bytes dropped;
  for (;;) {
    dropped.clear();
    const Io io = read(dropped, 0);
    // Nothing left to read is success here, so Done means the connection still stands.
    if (io != Io::Done) return io == Io::WouldBlock ? Io::Done : io;
  }
}

void PeerSocket::reset() {
  if (m_Fd < 0) return;
  // Lingering for zero seconds makes close drop unsent data and send a reset.
  const linger abort{1, 0};
  setsockopt(m_Fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  close();
}

void PeerSocket::close() {
  if (m_Fd >= 0) ::close(m_Fd);
  // Makes a second close harmless, such as the destructor's after reset.
  m_Fd = -1;
}

void PeerSocket::setReceiveBuffer(int bytes) {
  if (m_Fd >= 0) setsockopt(m_Fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

}  // namespace campaign
