/*
 * Accepts LAN peers in a loop on its own worker and passes their packets and endings on through
 * the server's signals. listen opens the acceptor and begins the loop; each completed accept
 * either registers and starts a connection, refuses it at the limit, or rests on a timer after an
 * error, and then accepts again. The connection list has no lock and belongs to the worker, so
 * broadcasts are posted there, while the atomic count mirrors its size. The server must be held by
 * a shared pointer, because pending accepts and waits keep it alive.
 */
#include "framework/sockets/TcpServer.h"

#include <algorithm>
#include <exception>
#include <chrono>
#include <string>
#include <utility>

#include <boost/asio/error.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/socket_base.hpp>

#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/platform/Logging.h"
#include "framework/sockets/WorkerShutdown.h"
#include "framework/sockets/TCPServerIsListeningMessage.h"

namespace framework::network {

namespace {

// How long accepting rests after an error (out of file handles, say)
// before it tries again: long enough not to spin, short enough that a peer
// waiting in the backlog hardly notices.
constexpr std::chrono::milliseconds kAcceptRetryPause{100};

std::string endpointText(const boost::asio::ip::tcp::endpoint& endpoint) {
  return endpoint.address().to_string() + " port " + std::to_string(endpoint.port());
}

}  // namespace

// The default endpoint is every IPv4 address with port 0, which lets the system choose a free
// port. The acceptor and the timer use the worker's io service, so their completions run on the
// worker.
TcpServer::TcpServer(std::shared_ptr<Processing> processing)
    : m_Processing(std::move(processing)),
      m_Worker(std::make_shared<Worker>(ThreadRole::TcpServerWorker)),
      m_Acceptor(*m_Worker->getIoService()),
      m_RetryTimer(*m_Worker->getIoService()),
      m_ListenEndpoint(boost::asio::ip::address_v4::any(), 0) {}

TcpServer::~TcpServer() { close(); }

// Has no effect on a listener already running: listenOnWorker copies the endpoint once, when it
// begins.
void TcpServer::setListenEndpoint(const boost::asio::ip::tcp::endpoint& endpoint) {
  std::lock_guard<std::mutex> lock(m_EndpointMutex);
  m_ListenEndpoint = endpoint;
}

boost::asio::ip::tcp::endpoint TcpServer::getListenEndpoint() const {
  std::lock_guard<std::mutex> lock(m_EndpointMutex);
  return m_ListenEndpoint;
}

// The endpoint really bound, stored once listening has succeeded. It differs from the listen
// endpoint when that asks for port 0.
boost::asio::ip::tcp::endpoint TcpServer::getLocalEndpoint() const {
  std::lock_guard<std::mutex> lock(m_EndpointMutex);
  return m_LocalEndpoint;
}

std::uint16_t TcpServer::getLocalPort() const { return getLocalEndpoint().port(); }

SocketOutcome TcpServer::listen() {
  if (m_Closed.load()) return SocketOutcome::failure("The LAN server has been closed");
  // The worker has to run before the call below, which waits for a job executed on it.
  m_Worker->start();
  return m_Worker->callAndWait("listening for LAN players", Worker::kWaitUntilRun,
                               SocketOutcome::failure("The network worker did not answer"),
                               [this] { return listenOnWorker(); });
}

SocketOutcome TcpServer::listenOnWorker() {
  if (m_Listening.load()) return SocketOutcome::failure("The LAN server is listening already");
  const boost::asio::ip::tcp::endpoint endpoint = getListenEndpoint();
  // Turns a failed step into a text for the player, with plain wording for the two common causes:
  // a taken port and an address this machine lacks. It also closes the acceptor, since a
  // half-opened one would make open fail at the next attempt.
  const auto fail = [&](const char* step, const boost::system::error_code& error) {
    std::string text;
    if (error == boost::asio::error::address_in_use) {
      text = "Port " + std::to_string(endpoint.port()) + " on " + endpoint.address().to_string() +
             " is taken by another program";
    } else if (error == boost::system::errc::address_not_available) {
      text = endpoint.address().to_string() + " is not an address of this machine";
    } else {
      text = "Cannot listen on " + endpointText(endpoint) + ": " + step + ": " + error.message();
    }
    GRELK_ERROR(text);
    boost::system::error_code ignored;
    m_Acceptor.close(ignored);
    return SocketOutcome::failure(text);
  };

  boost::system::error_code error;
  m_Acceptor.open(endpoint.protocol(), error);
  if (error) return fail("open", error);
  // A host that closes and opens again soon finds its port free even while
  // old connections linger; a running listener still keeps it taken.
  m_Acceptor.set_option(boost::asio::socket_base::reuse_address(true), error);
  if (error) return fail("set_option", error);
  m_Acceptor.bind(endpoint, error);
  if (error) return fail("bind", error);
  m_Acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
  if (error) return fail("listen", error);
  // Read back after the bind, because only then is a requested port 0 replaced by the real number.
  const boost::asio::ip::tcp::endpoint local = m_Acceptor.local_endpoint(error);
  if (error) return fail("local_endpoint", error);
  {
    std::lock_guard<std::mutex> lock(m_EndpointMutex);
    m_LocalEndpoint = local;
  }
  m_Listening.store(true);
  GRELK_INFO("Listening for LAN players on " << endpointText(local));
  if (m_Processing) {
    // The endpoint and the listening flag are already set, so a handler that asks for them gets
    // the new values. A handler that throws must not keep startAccept below from running.
    try {
      m_Processing->send(TCPServerIsListeningMessage(local, local.port()));
    } catch (const std::exception& thrown) {
      GRELK_ERROR("A handler of the listening notice failed: " << thrown.what());
    }
  }
  startAccept();
  return SocketOutcome::success();
}

// One accept is pending at a time, and its connection is made beforehand because the accept needs
// a socket to fill. The completion holds both server and connection, so a listening server stays
// alive until the accept is cancelled. The test of m_Closed stops the loop from whichever place it
// is resumed.
void TcpServer::startAccept() {
  if (m_Closed.load()) return;
  auto connection = std::make_shared<TcpConnection>(m_Worker);
  m_Pending = connection;
  m_Acceptor.async_accept(connection->getSocket(),
                          [self = shared_from_this(), connection](const boost::system::error_code& error) {
                            self->onAccept(error, connection);
                          });
}

void TcpServer::onAccept(const boost::system::error_code& error, const TcpConnection::Pointer& connection) {
  if (m_Closed.load() || error == boost::asio::error::operation_aborted) return;
  m_Pending.reset();
  if (error) {
    std::uint64_t heldBack = 0;
    if (m_AcceptErrorLines.allow(heldBack)) {
      GRELK_ERROR("TcpServer error: " << error.message()
                                      << (heldBack ? " (" + std::to_string(heldBack) + " more not shown)" : ""));
    }
    m_RetryTimer.expires_after(kAcceptRetryPause);
    m_RetryTimer.async_wait([self = shared_from_this()](const boost::system::error_code& waited) {
      // Cancelling the timer completes this wait with an error, so closing does not set accepting
      // going again.
      if (!waited) self->startAccept();
    });
    return;
  }
  // Read once, so that the test and the log line use the same number even if the limit changes
  // meanwhile. With a limit of 8 and 8 peers listed, the ninth is accepted by the system and then
  // closed at once; a limit of 0 refuses everyone.
  const std::size_t limit = m_ConnectionLimit.load();
  if (m_Connections.size() >= limit) {
    std::uint64_t heldBack = 0;
    if (m_RefusedPeerLines.allow(heldBack)) {
      GRELK_WARN("Refused a LAN player: the limit of " << limit << " connected players is reached"
                                                       << (heldBack ? " (" + std::to_string(heldBack) +
                                                                          " more refused, not shown)"
                                                                    : ""));
    }
    // Never started, no handlers: its socket closes with it, without a line of its own.
    boost::system::error_code ignored;
    connection->getSocket().close(ignored);
    startAccept();
    return;
  }
  // Has to precede start, which may already write a life line.
  connection->shareLineLimits(m_LifeLines, m_DropLines);
  // The server's list owns the connection and the connection owns these handlers, so a shared
  // pointer here would close a cycle and keep both alive.
  const std::weak_ptr<TcpServer> weak = weak_from_this();
  connection->connectPacketHandler(
      [weak](const std::shared_ptr<data::Packet>& packet, const TcpConnection::Pointer& source) {
        if (const Pointer server = weak.lock()) server->m_PacketSignal(packet, source);
      });
  connection->connectClosedHandler([weak](const TcpConnection::Pointer& source) {
    if (const Pointer server = weak.lock()) server->onConnectionClosed(source);
  });
  m_Connections.push_back(connection);
  m_ConnectionCount.store(m_Connections.size());
  // Emitted before start, so that handlers can attach to the connection before its first read and
  // miss no packet. The peer's address is still empty at this point.
  emitCatching("a new LAN player", m_ConnectionSignal, connection);
  // start can end the connection at once when the peer has already gone. The closed handler and
  // the list entry must therefore be in place, so that onConnectionClosed can remove it again.
  connection->start();
  startAccept();
}

// The count is lowered before the signal, so handlers see the number of those remaining. Removing
// a connection that is no longer listed does nothing.
void TcpServer::onConnectionClosed(const TcpConnection::Pointer& connection) {
  m_Connections.remove(connection);
  m_ConnectionCount.store(m_Connections.size());
  emitCatching("a LAN player's end", m_ClosedSignal, connection);
}

// Frames the message once and shares that buffer among the connections; a message that cannot be
// framed is sent to nobody.
void TcpServer::sendToAll(const NetworkMessage_base& message) {
  if (std::shared_ptr<data::Buffer> frame = Packetizer::packetize(message)) sendBufferToAll(frame);
}

void TcpServer::sendBufferToAll(const std::shared_ptr<data::Buffer>& frame) {
  if (!frame) return;
  m_Worker->invokeWhileAlive(weak_from_this(), [frame](TcpServer& server) {
    // The result is ignored: a connection that has ended refuses the frame, and the others still
    // get it.
    for (const TcpConnection::Pointer& connection : server.m_Connections) connection->sendBuffer(frame);
  });
}

void TcpServer::closeOnWorker() {
  m_Listening.store(false);
  boost::system::error_code ignored;
  m_Acceptor.close(ignored);
  m_RetryTimer.cancel();
  m_Pending.reset();
  // Each connection reports its end, which takes it off the list.
  const std::list<TcpConnection::Pointer> connections = m_Connections;
  // Walks the copy, because a connection's end removes it from m_Connections and would invalidate
  // an iterator into that list.
  for (const TcpConnection::Pointer& connection : connections) connection->close();
  m_Connections.clear();
  m_ConnectionCount.store(0);
}

void TcpServer::close() {
  // The job uses plain this because the destructor comes here too, when a shared pointer to the
  // server can no longer be made.
  closeOnWorkerAndJoin(*m_Worker, m_Closed, [this] { closeOnWorker(); });
}

boost::signals2::connection TcpServer::connectConnectionHandler(ConnectionHandler handler) {
  return m_ConnectionSignal.connect(std::move(handler));
}

boost::signals2::connection TcpServer::connectPacketHandler(TcpConnection::PacketHandler handler) {
  return m_PacketSignal.connect(std::move(handler));
}

boost::signals2::connection TcpServer::connectClosedHandler(ConnectionHandler handler) {
  return m_ClosedSignal.connect(std::move(handler));
}

}  // namespace framework::network
