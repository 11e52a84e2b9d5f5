#pragma once
// The LAN client's side of TCP: resolves a host, connects to its addresses
// in order and hands out the resulting connection.
//
// Threads: resolving, connecting and the connection's reads and writes run
// on the client's own worker "TcpClientWorker", and so do the signals
// (connected, failed, a packet, disconnected). connect, send and close may
// be called from any other thread. Pending completions hold the client by
// shared pointer; close ends them and joins the worker.
//
// Errors: a host that cannot be resolved or reached is logged and reported
// through the failed signal with a text a player can read, and so is one
// that does not answer within the connect timeout (an address where nothing
// answers would otherwise keep the player waiting for minutes); the
// connection's end (the host left, or close) through the disconnected signal.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/signals2/signal.hpp>

#include "framework/sockets/TcpConnection.h"

namespace framework {
class Worker;
}

namespace framework::network {

class TcpClient : public std::enable_shared_from_this<TcpClient> {
 public:
  using Pointer = std::shared_ptr<TcpClient>;
  using ClientHandler = std::function<void(const Pointer&)>;
  using FailedHandler = std::function<void(const Pointer&, const std::string& why)>;

  // Resolving and connecting together may take this long before the client
  // gives up.
  static constexpr std::chrono::milliseconds kConnectTimeout{10000};

  TcpClient();
  // close().
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Starts the worker and resolves host and port (both text); the outcome
  // arrives through the connected or the failed signal. One connection per
  // client: a call while connecting or connected is refused with a log line.
  void connect(const std::string& host, const std::string& port);

  // For the next connect (tests shorten it).
  void setConnectTimeout(std::chrono::milliseconds timeout) { m_ConnectTimeout.store(timeout.count()); }

  // The connection once connected (null before).
  TcpConnection::Pointer getConnection() const;
  // Sends on the connection; false when there is none or it has ended.
  bool send(const NetworkMessage_base& message);

  // Stops resolving or connecting, closes the connection (reported through
  // the disconnected signal), stops and joins the worker. Idempotent.
  void close();

  // Connected; the connection starts reading after the handlers have run.
  boost::signals2::connection connectConnectedHandler(ClientHandler handler);
  // Resolving or every connect failed.
  boost::signals2::connection connectFailedHandler(FailedHandler handler);
  // The connection ended.
  boost::signals2::connection connectDisconnectedHandler(ClientHandler handler);
  // A good frame from the host.
  boost::signals2::connection connectPacketHandler(TcpConnection::PacketHandler handler);

  const std::shared_ptr<Worker>& getWorker() const { return m_Worker; }

 private:
  using Endpoints = boost::asio::ip::tcp::resolver::results_type;

  void onResolve(const boost::system::error_code& error, const Endpoints& endpoints, const std::string& host);
  void connectTo(const Endpoints& endpoints, Endpoints::const_iterator next);
  void onConnect(const boost::system::error_code& error, const Endpoints& endpoints,
                 Endpoints::const_iterator next);
  void onTimeout(const boost::system::error_code& error, const std::string& host);
  void fail(const std::string& why);
  void closeOnWorker();

  const std::shared_ptr<Worker> m_Worker;
  boost::asio::ip::tcp::resolver m_Resolver;
  boost::asio::steady_timer m_Deadline;
  // Worker only: the connection being connected, until it is; and whether
  // this connect has ended (connected, failed or timed out), so that the
  // completions cancelled by the end report nothing more.
  TcpConnection::Pointer m_Attempt;
  bool m_AttemptOver = false;
  std::uint64_t m_AttemptNumber = 0;

  mutable std::mutex m_ConnectionMutex;
  TcpConnection::Pointer m_Connection;

  boost::signals2::signal<void(const Pointer&)> m_ConnectedSignal;
  boost::signals2::signal<void(const Pointer&, const std::string&)> m_FailedSignal;
  boost::signals2::signal<void(const Pointer&)> m_DisconnectedSignal;
  boost::signals2::signal<void(const std::shared_ptr<data::Packet>&, const TcpConnection::Pointer&)> m_PacketSignal;

  std::atomic<std::int64_t> m_ConnectTimeout{kConnectTimeout.count()};
  std::atomic<bool> m_Connecting{false};
  std::atomic<bool> m_Closed{false};
};

}  // namespace framework::network
