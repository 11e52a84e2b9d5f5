/*
 * Sends datagrams to the LAN group from a worker of its own. open prepares the socket on that
 * worker and then publishes the port and the open flag; send tests the flag, hands over a job and
 * returns without waiting for the network. Each job and its completion hold the sender, so the
 * object must be owned by a shared pointer when send is called.
 */
#include "framework/sockets/UdpSend.h"

#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/address_v4.hpp>

#include "framework/Worker.h"
#include "framework/data/Buffer.h"
#include "framework/platform/Logging.h"
#include "framework/sockets/LanGroup.h"
#include "framework/sockets/WorkerShutdown.h"

namespace framework::network {

void logSocketError(const boost::system::error_code& error) {
  if (error) GRELK_ERROR(error.message());
}

UdpSend::UdpSend()
    : m_Worker(std::make_shared<Worker>(ThreadRole::UDPSendWorker)),
      m_Target(lanGroupAddress(), kLanPort),
      m_Socket(*m_Worker->getIoService()) {}

UdpSend::~UdpSend() { close(); }

SocketOutcome UdpSend::open() {
  if (m_Closed.load()) return SocketOutcome::failure("The LAN announcement has been closed");
  m_Worker->start();
  return m_Worker->callAndWait("opening the LAN announcement", Worker::kWaitUntilRun,
                               SocketOutcome::failure("The network worker did not answer"),
                               [this] { return openOnWorker(); });
}

SocketOutcome UdpSend::openOnWorker() {
  if (m_Open.load()) return SocketOutcome::success();
  boost::system::error_code error;
  const char* step = "open";
  m_Socket.open(boost::asio::ip::udp::v4(), error);
  if (!error) {
    // Port 0: the system picks one, as for a socket that is never bound;
    // bound now, the port is known (listeners tell the game's own
    // announcements by it).
    step = "bind";
    m_Socket.bind(boost::asio::ip::udp::endpoint(boost::asio::ip::address_v4::any(), 0), error);
  }
  boost::asio::ip::udp::endpoint local;
  if (!error) {
    step = "local_endpoint";
    local = m_Socket.local_endpoint(error);
  }
  if (error) {
    const std::string text = std::string("LAN play is unavailable: cannot open the announcement's socket (") + step +
                             "): " + error.message();
    GRELK_ERROR(text);
    boost::system::error_code ignored;
    m_Socket.close(ignored);
    return SocketOutcome::failure(text);
  }
  // The port is stored before the flag, so a thread that sees the sender open reads the real port
  // and not 0.
  m_LocalPort.store(local.port());
  m_Open.store(true);
  return SocketOutcome::success();
}

// The bytes are shared and not copied, so the caller must leave them unchanged after the call.
// True does not mean the datagram went out: a later failure shows only in the log.
bool UdpSend::send(std::shared_ptr<data::Buffer> bytes) {
  if (!bytes || !m_Open.load()) return false;
  return m_Worker->invoke([self = shared_from_this(), bytes] {
    // Tested again on the worker, because close may have run after send made its own test.
    if (!self->m_Open.load()) return;
    self->m_Socket.async_send_to(boost::asio::buffer(bytes->data(), bytes->size()), self->m_Target,
                                 [self, bytes](const boost::system::error_code& error, std::size_t) {
                                   logSocketError(error);
                                 });
  });
}

void UdpSend::close() {
  closeOnWorkerAndJoin(*m_Worker, m_Closed, [this] {
    m_Open.store(false);
    boost::system::error_code ignored;
    m_Socket.close(ignored);
  });
}

}  // namespace framework::network
