#pragma once
// The LAN host's TCP server: listens on an address and port its owner sets,
// accepts peers up to a limit and funnels every packet of every peer into
// one signal.
//
// Threads: all its socket work runs on its own worker "TcpServerWorker":
// accepts, every accepted connection's reads and writes, and the signals
// (a new peer, a packet, a peer gone). listen and close may be called from
// any other thread and return when the worker has done them. Pending
// completions hold the server by shared pointer; close ends them and joins
// the worker before anything it uses is released.
//
// Errors: listen answers with a SocketOutcome (a taken port is said in so
// many words) instead of throwing. An accept error is logged and accepting
// goes on after 100 ms. A peer over the limit is closed at once with a
// "[warn ] " line (5 in 10 seconds at most, the rest counted). A peer that
// ends is taken off the list and reported. The connections share one limit
// of life lines and one of dropped frames' lines (TcpConnection), so peers
// that connect and leave endlessly or send broken frames on many
// connections cannot fill the log.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/signals2/signal.hpp>

#include "framework/sockets/SocketOutcome.h"
#include "framework/sockets/TcpConnection.h"

namespace framework {
class Processing;
class Worker;
}  // namespace framework

namespace framework::network {

class TcpServer : public std::enable_shared_from_this<TcpServer> {
 public:
  using Pointer = std::shared_ptr<TcpServer>;
  using ConnectionHandler = std::function<void(const TcpConnection::Pointer&)>;

  static constexpr std::size_t kDefaultConnectionLimit = 16;

  // processing: where the listening notice (185) is sent; may be empty.
  explicit TcpServer(std::shared_ptr<Processing> processing);
  // close().
  ~TcpServer();
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  // Where to listen; IPv4, any address, port 0 (the system picks) until set.
  void setListenEndpoint(const boost::asio::ip::tcp::endpoint& endpoint);
  boost::asio::ip::tcp::endpoint getListenEndpoint() const;
  // How many peers may be connected at once (16 by default).
  void setConnectionLimit(std::size_t limit) { m_ConnectionLimit.store(limit); }

  // Starts the worker, opens, binds and listens, sends the listening
  // notice and starts accepting. On failure nothing is left open and the
  // outcome says why in words a player can read (also logged "[error] ").
  SocketOutcome listen();

  // Frames the message once and queues it on every connected peer.
  void sendToAll(const NetworkMessage_base& message);
  void sendBufferToAll(const std::shared_ptr<data::Buffer>& frame);

  // Stops accepting, closes every connection (each reports its end), stops
  // and joins the worker. Idempotent.
  void close();

  // A peer was accepted (before it starts reading: connect its handlers here).
  boost::signals2::connection connectConnectionHandler(ConnectionHandler handler);
  // A good frame from any peer.
  boost::signals2::connection connectPacketHandler(TcpConnection::PacketHandler handler);
  // A peer's connection ended; it is off the list already.
  boost::signals2::connection connectClosedHandler(ConnectionHandler handler);

  boost::asio::ip::tcp::endpoint getLocalEndpoint() const;
  std::uint16_t getLocalPort() const;
  bool isListening() const { return m_Listening.load(); }
  std::size_t getConnectionCount() const { return m_ConnectionCount.load(); }
  const std::shared_ptr<Worker>& getWorker() const { return m_Worker; }

 private:
  SocketOutcome listenOnWorker();
  void startAccept();
  void onAccept(const boost::system::error_code& error, const TcpConnection::Pointer& connection);
  void onConnectionClosed(const TcpConnection::Pointer& connection);
  void closeOnWorker();

  const std::shared_ptr<Processing> m_Processing;
  const std::shared_ptr<Worker> m_Worker;
  boost::asio::ip::tcp::acceptor m_Acceptor;
  boost::asio::steady_timer m_RetryTimer;

  // Worker only.
  TcpConnection::Pointer m_Pending;
  std::list<TcpConnection::Pointer> m_Connections;
  LineRateLimit m_AcceptErrorLines{5, 10.0};
  LineRateLimit m_RefusedPeerLines{5, 10.0};
  const std::shared_ptr<LineRateLimit> m_LifeLines =
      std::make_shared<LineRateLimit>(TcpConnection::kLifeLines, TcpConnection::kLifeLineWindow);
  const std::shared_ptr<LineRateLimit> m_DropLines =
      std::make_shared<LineRateLimit>(TcpConnection::kDropLines, TcpConnection::kDropLineWindow);

  boost::signals2::signal<void(const TcpConnection::Pointer&)> m_ConnectionSignal;
  boost::signals2::signal<void(const std::shared_ptr<data::Packet>&, const TcpConnection::Pointer&)> m_PacketSignal;
  boost::signals2::signal<void(const TcpConnection::Pointer&)> m_ClosedSignal;

  mutable std::mutex m_EndpointMutex;
  boost::asio::ip::tcp::endpoint m_ListenEndpoint;
  boost::asio::ip::tcp::endpoint m_LocalEndpoint;

  std::atomic<std::size_t> m_ConnectionLimit{kDefaultConnectionLimit};
  std::atomic<std::size_t> m_ConnectionCount{0};
  std::atomic<bool> m_Listening{false};
  std::atomic<bool> m_Closed{false};
};

}  // namespace framework::network
