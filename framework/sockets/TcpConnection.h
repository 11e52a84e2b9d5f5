#pragma once
// One connected TCP socket of the LAN game, with its frame reader and its
// queue of frames to write.
//
// Threads: everything that touches the socket runs on the connection's
// socket worker ("TcpServerWorker" for the host's connections,
// "TcpClientWorker" for the client's). send, sendBuffer and close may be
// called from any thread: they hand the frame (or the close) to the worker.
// The signals are emitted on the worker; a handler there only decodes and
// posts (it never runs game code, takes a game lock or waits on a worker).
//
// Reading: one read of at most 8192 bytes at a time, cut into frames by the
// connection's Packetizer. A good frame emits the packet signal; a frame
// with a bad checksum, a bad end byte, a bad id or an over-long length is
// dropped with a "[warn ] " line (at most 20 lines a second, the rest
// counted; the connections of one server share that limit, so that many
// peers, or one that connects again and again, cannot multiply it).
//
// Writing: one queue and one writer per connection, so frames never
// interleave on the wire; the frames waiting go out together in one write.
// A peer that leaves more than 1 MiB unread (the kernel's buffers are full
// and the queue holds more than 1 MiB) is cut.
//
// Ending: the end of the stream, a read or write error, a cut or close()
// closes the socket once and emits the closed signal once, on the worker;
// then every handler is disconnected. A connection never restarts.
//
// Its life lines (a new connection, its end, a peer gone before it was
// served, a read error) are held to kLifeLines a window of kLifeLineWindow
// seconds, shared by all connections of one server: peers that connect and
// leave endlessly must not fill the log.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/signals2/signal.hpp>

#include "framework/network/Packetizer.h"
#include "framework/sockets/LineRateLimit.h"

namespace framework {
class Worker;
namespace data {
class Buffer;
class Packet;
}  // namespace data
}  // namespace framework

namespace framework::network {

class NetworkMessage_base;

class TcpConnection : public std::enable_shared_from_this<TcpConnection> {
 public:
  using Pointer = std::shared_ptr<TcpConnection>;
  using PacketHandler = std::function<void(const std::shared_ptr<data::Packet>&, const Pointer&)>;
  using ClosedHandler = std::function<void(const Pointer&)>;

  static constexpr std::size_t kReceiveBufferLength = 8192;
  // What a peer may leave unread before it is cut.
  static constexpr std::size_t kUnsentLimit = std::size_t(1) << 20;
  // One write carries at most this many queued frames, or bytes.
  static constexpr std::size_t kGatheredFrames = 64;
  static constexpr std::size_t kGatheredBytes = 64 * 1024;
  static constexpr unsigned kDropLines = 20;
  static constexpr double kDropLineWindow = 1.0;
  static constexpr unsigned kLifeLines = 20;
  static constexpr double kLifeLineWindow = 10.0;

  // A socket on the worker's queue, not connected yet.
  explicit TcpConnection(std::shared_ptr<Worker> worker);
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  // The socket, for the acceptor or connector that connects it (on the worker).
  boost::asio::ip::tcp::socket& getSocket() { return m_Socket; }

  // On the worker, before start: the limits of life lines and of dropped
  // frames' lines this connection shares with others (each has limits of
  // its own until then).
  void shareLineLimits(std::shared_ptr<LineRateLimit> lifeLines, std::shared_ptr<LineRateLimit> dropLines);

  // On the worker, once the socket is connected: reads the peer's address
  // (a peer already gone ends the connection instead), logs "New connection
  // from <address>" and starts reading.
  void start();

  // Frames the message and queues it; false when it cannot be framed or the
  // connection has ended.
  bool send(const NetworkMessage_base& message);
  // Queues an already framed buffer (shared with other connections: it is
  // never changed); false when the connection has ended.
  bool sendBuffer(std::shared_ptr<data::Buffer> frame);
  // Ends the connection (see above); nothing when it has ended already.
  void close();

  boost::signals2::connection connectPacketHandler(PacketHandler handler);
  boost::signals2::connection connectChecksumErrorHandler(PacketHandler handler);
  boost::signals2::connection connectBadEndHandler(PacketHandler handler);
  boost::signals2::connection connectClosedHandler(ClosedHandler handler);

  // The peer's address as text, once started ("" before).
  std::string getPeerAddress() const;
  // From start until the connection has ended.
  bool isOpen() const { return m_Open.load(); }
  bool hasEnded() const { return m_Ended.load(); }
  // Bytes handed to send that the socket has not taken yet (those on their
  // way to the worker included).
  std::size_t getUnsentBytes() const { return m_Unsent.load(); }
  const std::shared_ptr<Worker>& getWorker() const { return m_Worker; }

 private:
  void readNext();
  void onRead(const boost::system::error_code& error, std::size_t count);
  void enqueue(const std::shared_ptr<data::Buffer>& frame);
  void writeNext();
  void onWrite(const boost::system::error_code& error);
  void dropQueue();
  // On the worker: closes the socket and reports the end, once.
  void end(const std::string& why);
  // A dropped frame's line, within the rate limit.
  void sayDropped(const std::string& what);
  // A life line may be written now: heldBack holds the lines not shown
  // since the last one (" (n more connection lines not shown)") or "".
  bool allowLifeLine(std::string& heldBack);

  // The worker outlives the socket: it is released after it.
  const std::shared_ptr<Worker> m_Worker;
  boost::asio::ip::tcp::socket m_Socket;
  std::shared_ptr<data::Buffer> m_ReceiveBuffer;
  boost::signals2::signal<void(const std::shared_ptr<data::Packet>&, const Pointer&)> m_PacketSignal;
  boost::signals2::signal<void(const std::shared_ptr<data::Packet>&, const Pointer&)> m_ChecksumSignal;
  boost::signals2::signal<void(const std::shared_ptr<data::Packet>&, const Pointer&)> m_BadEndSignal;
  boost::signals2::signal<void(const Pointer&)> m_ClosedSignal;
  Packetizer m_Reader;

  // Worker only.
  std::deque<std::shared_ptr<data::Buffer>> m_Queue;
  bool m_Writing = false;
  // Frames at the front of the queue that the write in flight carries.
  std::size_t m_InFlight = 0;
  std::size_t m_QueuedBytes = 0;
  std::shared_ptr<LineRateLimit> m_DropLines = std::make_shared<LineRateLimit>(kDropLines, kDropLineWindow);
  std::shared_ptr<LineRateLimit> m_LifeLines = std::make_shared<LineRateLimit>(kLifeLines, kLifeLineWindow);

  std::atomic<bool> m_Open{false};
  std::atomic<bool> m_Ended{false};
  std::atomic<std::size_t> m_Unsent{0};
  mutable std::mutex m_AddressMutex;
  std::string m_PeerAddress;
};

}  // namespace framework::network
