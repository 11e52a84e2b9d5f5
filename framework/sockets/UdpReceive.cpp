/*
 * Keeps one receive pending at a time on the LAN port. open runs openOnWorker on the worker, which
 * starts the first receive, and onReceive starts the next one only when it has handled the last,
 * so a single buffer and a single sender endpoint serve every datagram without a lock. An error
 * ends the chain, and so does closing the socket. The object must be owned by a shared pointer
 * before open is called, because startReceive uses shared_from_this.
 */
#include "framework/sockets/UdpReceive.h"

#include <iostream>
#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/ip/multicast.hpp>

#include "framework/Worker.h"
#include "framework/data/Buffer.h"
#include "framework/platform/Logging.h"
#include "framework/sockets/WorkerShutdown.h"
#include "framework/sockets/LanGroup.h"

namespace framework::network {

namespace {

void writeToStandardOutput(const std::string& line) { std::cout << line << std::endl; }

}  // namespace

// The socket is built on the worker's io service, so m_Worker has to stay declared before
// m_Socket.
UdpReceive::UdpReceive()
    : m_Worker(std::make_shared<Worker>(ThreadRole::UdpReceiveThread)),
      m_Socket(*m_Worker->getIoService()),
      m_ReceiveBuffer(std::make_shared<data::Buffer>(kReceiveLength)),
      m_Output(&writeToStandardOutput) {}

UdpReceive::~UdpReceive() {
  close();
  m_AnnouncementSignal.disconnect_all_slots();
}

void UdpReceive::setLineOutput(LineOutput output) {
  std::lock_guard<std::mutex> lock(m_OutputMutex);
  // Calling an empty std::function throws, so an empty output selects the default instead.
  m_Output = output ? std::move(output) : LineOutput(&writeToStandardOutput);
}

boost::signals2::connection UdpReceive::connectAnnouncementHandler(AnnouncementHandler handler) {
  return m_AnnouncementSignal.connect(std::move(handler));
}

SocketOutcome UdpReceive::open(const boost::asio::ip::address& address) {
  if (m_Closed.load()) return SocketOutcome::failure("The LAN listener has been closed");
  m_Worker->start();
  return m_Worker->callAndWait("listening for LAN games", Worker::kWaitUntilRun,
                               SocketOutcome::failure("The network worker did not answer"),
                               [this, address] { return openOnWorker(address); });
}

SocketOutcome UdpReceive::openOnWorker(const boost::asio::ip::address& address) {
  // A repeated open while receiving keeps the socket as it is, even if it names another address.
  if (m_Receiving.load()) return SocketOutcome::success();
  const boost::asio::ip::udp::endpoint local(address, kLanPort);
  const boost::asio::ip::address& group = lanGroupAddress();
  boost::system::error_code error;
  const char* step = "open";
  m_Socket.open(local.protocol(), error);
  if (!error) {
    // Several games on one machine listen on the port at once.
    step = "set_option";
    // This has to come before bind, which is where the system decides whether the port may be
    // shared.
    m_Socket.set_option(boost::asio::ip::udp::socket::reuse_address(true), error);
  }
  if (!error) {
    step = "bind";
    m_Socket.bind(local, error);
  }
  if (!error && group.is_multicast()) {
    step = "set_option";
    m_Socket.set_option(boost::asio::ip::multicast::join_group(group), error);
  }
  // Each step runs only if the one before it succeeded, so step still names the call that failed:
  // a refused bind gives "(bind): " and the reason.
  if (error) {
    const std::string text = std::string("LAN play is unavailable: cannot listen for LAN games (") + step +
                             "): " + error.message();
    GRELK_ERROR(text);
    boost::system::error_code ignored;
    m_Socket.close(ignored);
    return SocketOutcome::failure(text);
  }
  m_Receiving.store(true);
  startReceive();
  return SocketOutcome::success();
}

void UdpReceive::startReceive() {
  m_Socket.async_receive_from(boost::asio::buffer(m_ReceiveBuffer->data(), m_ReceiveBuffer->size()), m_Sender,
                              [self = shared_from_this()](const boost::system::error_code& error,
                                                          std::size_t count) { self->onReceive(error, count); });
}

bool UdpReceive::isOwnAnnouncement(const boost::asio::ip::udp::endpoint& sender) const {
  const std::uint16_t own = m_OwnPort.load();
  // Both tests are needed: a game on another machine may send from the same port number, and
  // another game on this machine has a different port.
  return own != 0 && sender.port() == own && isAddressOfThisMachine(sender.address());
}

void UdpReceive::onReceive(const boost::system::error_code& error, std::size_t count) {
  if (error) {
    // Closing the socket completes the pending receive with operation_aborted, which is the normal
    // end and gets no warning.
    if (error != boost::asio::error::operation_aborted) {
      GRELK_WARN("Stopped listening for LAN games: " << error.message());
    }
    m_Receiving.store(false);
    return;
  }
  if (!isOwnAnnouncement(m_Sender)) {
    std::uint64_t heldBack = 0;
    if (m_Lines.allow(heldBack)) {
      if (heldBack) GRELK_WARN(heldBack << " LAN datagrams were received without a line each");
      LineOutput output;
      {
        // The output is copied under the lock and called without it, so a slow output does not
        // hold up setLineOutput, and one that calls setLineOutput does not deadlock.
        std::lock_guard<std::mutex> lock(m_OutputMutex);
        output = m_Output;
      }
      output("receive" + std::to_string(count));
    }
    // This runs even when the line was held back; the rate limit covers only the printing.
    emitCatching("a LAN announcement", m_AnnouncementSignal, m_Sender, count);
    m_PeerDatagrams.fetch_add(1);
  }
  // Counted once handled: a count that has been reached means its
  // datagrams' lines are out.
  m_Datagrams.fetch_add(1);
  startReceive();
}

void UdpReceive::closeOnWorker() {
  m_Receiving.store(false);
  boost::system::error_code ignored;
  m_Socket.close(ignored);
}

void UdpReceive::close() {
  closeOnWorkerAndJoin(*m_Worker, m_Closed, [this] { closeOnWorker(); });
}

}  // namespace framework::network
