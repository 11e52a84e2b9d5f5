/*
 * Makes one connection at a time through a chain of handlers on the client's worker: connect posts
 * the attempt, onResolve gets the addresses, and connectTo and onConnect try them in turn while
 * one deadline covers the whole chain. m_AttemptOver marks an attempt as ended, so that handlers
 * arriving late return at once. The attempt's state belongs to the worker and has no lock;
 * m_Connection has a mutex because other threads may ask for it. m_Connecting admits no second
 * attempt until the first fails or its connection ends.
 */
#include "framework/sockets/TcpClient.h"

#include <exception>
#include <iterator>
#include <sstream>
#include <utility>

#include <boost/asio/error.hpp>

#include "framework/Worker.h"
#include "framework/platform/Logging.h"
#include "framework/sockets/WorkerShutdown.h"

namespace framework::network {

TcpClient::TcpClient()
    : m_Worker(std::make_shared<Worker>(ThreadRole::TcpClientWorker)),
      m_Resolver(*m_Worker->getIoService()),
      m_Deadline(*m_Worker->getIoService()) {}

TcpClient::~TcpClient() {
  // By now the weak pointers in the connection's handlers no longer lock, so closing the
  // connection here reaches no slot.
  close();
  m_ConnectedSignal.disconnect_all_slots();
  m_FailedSignal.disconnect_all_slots();
  m_DisconnectedSignal.disconnect_all_slots();
  m_PacketSignal.disconnect_all_slots();
}

void TcpClient::connect(const std::string& host, const std::string& port) {
  if (m_Closed.load()) {
    GRELK_WARN("The LAN client has been closed; not connecting to " << host);
    return;
  }
  // Testing and setting in one step lets only one of two simultaneous callers through. The flag
  // stays set while connected.
  if (m_Connecting.exchange(true)) {
    GRELK_WARN("The LAN client is connecting or connected already; not connecting to " << host);
    return;
  }
  m_Worker->start();
  m_Worker->post([self = shared_from_this(), host, port] {
    self->m_AttemptOver = false;
    // If attempt 1's timer has already fired when attempt 2 clears m_AttemptOver, its handler
    // still carries 1, finds 2 here and does nothing.
    const std::uint64_t attempt = ++self->m_AttemptNumber;
    self->m_Deadline.expires_after(std::chrono::milliseconds(self->m_ConnectTimeout.load()));
    self->m_Deadline.async_wait([self, host, attempt](const boost::system::error_code& error) {
      // A deadline of an earlier attempt that fired as it ended is not this one's.
      if (attempt == self->m_AttemptNumber) self->onTimeout(error, host);
    });
    try {
      self->m_Resolver.async_resolve(
          host, port, [self, host](const boost::system::error_code& error, const Endpoints& endpoints) {
            self->onResolve(error, endpoints, host);
          });
    } catch (const std::exception& thrown) {
      GRELK_ERROR(thrown.what());
      // fail also clears m_Connecting; without it a throw here would block every later connect.
      self->fail(thrown.what());
    }
  });
}

void TcpClient::onResolve(const boost::system::error_code& error, const Endpoints& endpoints,
                          const std::string& host) {
  if (m_Closed.load() || m_AttemptOver) return;
  if (error || endpoints.empty()) {
    const std::string why = "Cannot find the host " + host + (error ? ": " + error.message() : "");
    GRELK_WARN(why);
    fail(why);
    return;
  }
  connectTo(endpoints, endpoints.begin());
}

// next must not be the end: onResolve rules out an empty list and onConnect checks before each
// further try. The handler carries endpoints along with next, so the list being walked outlives
// the wait.
void TcpClient::connectTo(const Endpoints& endpoints, Endpoints::const_iterator next) {
  if (!m_Attempt) m_Attempt = std::make_shared<TcpConnection>(m_Worker);
  const boost::asio::ip::tcp::endpoint endpoint = *next;
  m_Attempt->getSocket().async_connect(
      endpoint, [self = shared_from_this(), endpoints, next](const boost::system::error_code& error) {
        self->onConnect(error, endpoints, std::next(next));
      });
}

void TcpClient::onConnect(const boost::system::error_code& error, const Endpoints& endpoints,
                          Endpoints::const_iterator next) {
  if (m_Closed.load() || m_AttemptOver || !m_Attempt) return;
  if (!error) {
    m_AttemptOver = true;
    m_Deadline.cancel();
    const TcpConnection::Pointer connection = std::move(m_Attempt);
    m_Attempt.reset();
    // The client owns the connection, so a shared pointer in the connection's handlers would make
    // a cycle that keeps both alive.
    const std::weak_ptr<TcpClient> weak = weak_from_this();
    connection->connectPacketHandler(
        [weak](const std::shared_ptr<data::Packet>& packet, const TcpConnection::Pointer& source) {
          if (const Pointer client = weak.lock()) client->m_PacketSignal(packet, source);
        });
    connection->connectClosedHandler([weak](const TcpConnection::Pointer&) {
      if (const Pointer client = weak.lock()) {
        // Cleared before the signal, so that a slot may call connect again straight away.
        client->m_Connecting.store(false);
        emitCatching("the end of the connection", client->m_DisconnectedSignal, client);
      }
    });
    {
      // The lock ends before the signal below, since a slot may call send or getConnection, which
      // take the same mutex.
      std::lock_guard<std::mutex> lock(m_ConnectionMutex);
      m_Connection = connection;
    }
    // Slots hear of the connection before it is started, and its packet and closed handlers are
    // already in place by then.
    emitCatching("the connection", m_ConnectedSignal, shared_from_this());
    connection->start();
    return;
  }
  boost::system::error_code ignored;
  if (next != endpoints.end()) {
    // A closed socket is opened again by async_connect with the next endpoint's protocol, so an
    // IPv4 address can follow an IPv6 one on the same connection object.
    m_Attempt->getSocket().close(ignored);
    connectTo(endpoints, next);
    return;
  }
  if (m_Attempt->getSocket().is_open()) GRELK_INFO("Connect failed... " << error.message());
  GRELK_WARN("TcpClient error: " << error.message());
  m_Attempt->getSocket().close(ignored);
  m_Attempt.reset();
  fail("Cannot connect to the host: " + error.message());
}

void TcpClient::onTimeout(const boost::system::error_code& error, const std::string& host) {
  // Cancelled: connected, failed or closed first.
  if (error || m_Closed.load() || m_AttemptOver) return;
  std::ostringstream why;
  // The timeout is kept in milliseconds: 2500 reads as "2.5 seconds".
  why << "Cannot connect to the host " << host << ": no answer within "
      << static_cast<double>(m_ConnectTimeout.load()) / 1000.0 << " seconds";
  GRELK_WARN(why.str());
  // The resolve or connect in flight completes as cancelled and reports nothing.
  boost::system::error_code ignored;
  m_Resolver.cancel();
  if (m_Attempt) {
    m_Attempt->getSocket().close(ignored);
    m_Attempt.reset();
  }
  fail(why.str());
}

// Runs on the worker. The state is settled before the signal, so a slot may call connect at once;
// that attempt is only posted and begins after this handler has returned.
void TcpClient::fail(const std::string& why) {
  m_AttemptOver = true;
  m_Deadline.cancel();
  m_Connecting.store(false);
  emitCatching("a failed connect", m_FailedSignal, shared_from_this(), why);
}

TcpConnection::Pointer TcpClient::getConnection() const {
  std::lock_guard<std::mutex> lock(m_ConnectionMutex);
  return m_Connection;
}

bool TcpClient::send(const NetworkMessage_base& message) {
  const TcpConnection::Pointer connection = getConnection();
  // False when no connection was ever made; otherwise the connection's own answer.
  return connection && connection->send(message);
}

// Does not go through fail, so an attempt cut off here raises no failed signal.
void TcpClient::closeOnWorker() {
  boost::system::error_code ignored;
  m_Resolver.cancel();
  m_Deadline.cancel();
  if (m_Attempt) {
    m_Attempt->getSocket().close(ignored);
    m_Attempt.reset();
  }
  if (const TcpConnection::Pointer connection = getConnection()) connection->close();
}

void TcpClient::close() {
  closeOnWorkerAndJoin(*m_Worker, m_Closed, [this] { closeOnWorker(); });
}

boost::signals2::connection TcpClient::connectConnectedHandler(ClientHandler handler) {
  return m_ConnectedSignal.connect(std::move(handler));
}

boost::signals2::connection TcpClient::connectFailedHandler(FailedHandler handler) {
  return m_FailedSignal.connect(std::move(handler));
}

boost::signals2::connection TcpClient::connectDisconnectedHandler(ClientHandler handler) {
  return m_DisconnectedSignal.connect(std::move(handler));
}

boost::signals2::connection TcpClient::connectPacketHandler(TcpConnection::PacketHandler handler) {
  return m_PacketSignal.connect(std::move(handler));
}

}  // namespace framework::network
