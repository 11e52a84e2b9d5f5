/*
 * Runs one connected socket as two chains of asynchronous steps: onRead feeds what arrived to the
 * reader and asks for the next read, while onWrite removes the written frames and starts the next
 * batch. Frames sent from other threads are counted first and then posted to the worker, where
 * they join the queue. Failures, cuts and close() lead to end(), whose flag the reading and
 * sending steps test before they go on. The queue and its write state have no lock, so they must
 * be touched on the worker alone.
 */
#include "framework/sockets/TcpConnection.h"

#include <exception>
#include <utility>
#include <vector>

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/write.hpp>

#include "framework/Worker.h"
#include "framework/data/Buffer.h"
#include "framework/data/Packet.h"
#include "framework/platform/Logging.h"
#include "framework/sockets/WorkerShutdown.h"

namespace framework::network {

TcpConnection::TcpConnection(std::shared_ptr<Worker> worker)
    : m_Worker(std::move(worker)),
      m_Socket(*m_Worker->getIoService()),
      m_ReceiveBuffer(std::make_shared<data::Buffer>(kReceiveBufferLength)) {
  // The reader hands the connection back as the frame's source, so its
  // callbacks need no link to the connection of their own.
  m_Reader.setPacketCallback([](const std::shared_ptr<data::Packet>& packet, const Pointer& source) {
    // One read can hold several frames, so the connection may end while the rest are still being
    // cut; those are no longer passed on.
    if (!source->m_Ended.load()) source->m_PacketSignal(packet, source);
  });
  m_Reader.setChecksumErrorCallback([](const std::shared_ptr<data::Packet>& packet, const Pointer& source) {
    source->sayDropped("a frame of message " + std::to_string(packet->getId()) + " with a bad checksum");
    source->m_ChecksumSignal(packet, source);
  });
  m_Reader.setBadEndCallback([](const std::shared_ptr<data::Packet>& packet, const Pointer& source) {
    source->sayDropped("a frame of message " + std::to_string(packet->getId()) + " that does not end with 0x03");
    source->m_BadEndSignal(packet, source);
  });
  m_Reader.setRefusedCallback([](const std::string& reason, const Pointer& source) {
    source->sayDropped("a frame and the rest of its read: " + reason);
  });
}

TcpConnection::~TcpConnection() {
  m_PacketSignal.disconnect_all_slots();
  m_ChecksumSignal.disconnect_all_slots();
  m_BadEndSignal.disconnect_all_slots();
  m_ClosedSignal.disconnect_all_slots();
  // Nothing is pending any more (a pending operation holds the connection),
  // so the socket may be closed on whichever thread lets it go.
  boost::system::error_code ignored;
  m_Socket.close(ignored);
}

// A null pointer leaves that limit as it is, so the connection goes on with the limit of its own.
void TcpConnection::shareLineLimits(std::shared_ptr<LineRateLimit> lifeLines,
                                    std::shared_ptr<LineRateLimit> dropLines) {
  if (lifeLines) m_LifeLines = std::move(lifeLines);
  if (dropLines) m_DropLines = std::move(dropLines);
}

// Sets heldBack only when it returns true. With 3 lines suppressed since the last one it becomes "
// (3 more connection lines not shown)", ready to be appended to the log line.
bool TcpConnection::allowLifeLine(std::string& heldBack) {
  std::uint64_t notShown = 0;
  if (!m_LifeLines->allow(notShown)) return false;
  heldBack = notShown ? " (" + std::to_string(notShown) + " more connection lines not shown)" : "";
  return true;
}

void TcpConnection::start() {
  boost::system::error_code error;
  const boost::asio::ip::tcp::endpoint peer = m_Socket.remote_endpoint(error);
  std::string heldBack;
  if (error) {
    // A peer that connected and reset at once: nothing to serve.
    if (allowLifeLine(heldBack)) GRELK_WARN("A peer left before it could be served: " << error.message() << heldBack);
    end("the peer left at once");
    return;
  }
  {
    // The block releases the mutex before the log line below, because getPeerAddress takes the
    // same non-recursive mutex and would otherwise deadlock.
    std::lock_guard<std::mutex> lock(m_AddressMutex);
    m_PeerAddress = peer.address().to_string();
  }
  if (allowLifeLine(heldBack)) GRELK_INFO("New connection from " << getPeerAddress() << heldBack);
  // Small frames (position reports) go out at once.
  m_Socket.set_option(boost::asio::ip::tcp::no_delay(true), error);
  m_Open.store(true);
  readNext();
}

// Only one read may be pending, since each one fills the same receive buffer from its start. The
// completion holds a shared pointer, which keeps the connection and its buffer alive until the
// read has finished or been aborted.
void TcpConnection::readNext() {
  m_Socket.async_read_some(
      boost::asio::buffer(m_ReceiveBuffer->data(), m_ReceiveBuffer->size()),
      [self = shared_from_this()](const boost::system::error_code& error, std::size_t count) {
        self->onRead(error, count);
      });
}

void TcpConnection::onRead(const boost::system::error_code& error, std::size_t count) {
  if (m_Ended.load()) return;
  if (error == boost::asio::error::eof) {
    end("the peer closed the connection");
    return;
  }
  if (error) {
    std::string heldBack;
    // The aborted case is tested first, so that a cancelled read does not use up one of the
    // limited life lines.
    if (error != boost::asio::error::operation_aborted && allowLifeLine(heldBack)) {
      GRELK_ERROR(" En feil... " << error.message() << heldBack);
    }
    end(error.message());
    return;
  }
  try {
    // The shared pointer given here is what the reader's callbacks receive as their source. The
    // buffer is free for the next read only after this call has returned.
    m_Reader.process(m_ReceiveBuffer->data(), count, shared_from_this());
  } catch (const std::exception& thrown) {
    // An exception from a handler ends this connection alone; left uncaught it would leave the
    // completion and reach the loop that serves the worker's other sockets.
    GRELK_ERROR(thrown.what());
    end("a packet handler failed");
    return;
  }
  // A handler may have closed the connection.
  if (!m_Ended.load()) readNext();
}

// Framing happens on the calling thread, so the message itself is not needed after the return; the
// worker gets only the finished frame.
bool TcpConnection::send(const NetworkMessage_base& message) {
  std::shared_ptr<data::Buffer> frame = Packetizer::packetize(message);
  return frame && sendBuffer(std::move(frame));
}

bool TcpConnection::sendBuffer(std::shared_ptr<data::Buffer> frame) {
  if (!frame || m_Ended.load()) return false;
  const std::size_t size = frame->size();
  // Counted before the frame is posted, because the worker may take it off the count before invoke
  // returns, and an unsigned counter would then wrap below zero. The count is taken back when the
  // worker refuses the job. True means handed over, not written: the connection may still end
  // first.
  m_Unsent.fetch_add(size);
  const std::weak_ptr<TcpConnection> weak = weak_from_this();
  const bool queued = m_Worker->invoke([weak, frame, size] {
    if (const Pointer self = weak.lock()) {
      self->enqueue(frame);
    }
  });
  if (!queued) m_Unsent.fetch_sub(size);
  return queued;
}

void TcpConnection::enqueue(const std::shared_ptr<data::Buffer>& frame) {
  if (m_Ended.load()) {
    m_Unsent.fetch_sub(frame->size());
    return;
  }
  // The frames of a write in flight stay in the queue until it completes, so they count towards
  // the limit too. With 1,048,000 bytes queued, a frame of 600 makes 1,048,600, which is over
  // 1,048,576 and cuts the peer; exactly 1,048,576 would still pass.
  m_Queue.push_back(frame);
  m_QueuedBytes += frame->size();
  if (m_QueuedBytes > kUnsentLimit) {
    GRELK_WARN("Cut the connection to " << getPeerAddress() << ": it left more than " << (kUnsentLimit >> 20)
                                        << " MiB unread");
    end("it left too much unread");
    return;
  }
  if (!m_Writing) writeNext();
}

void TcpConnection::writeNext() {
  // The frames waiting go out together, in one write, up to a bound: small
  // frames (position reports) would otherwise cost a system call each.
  std::vector<boost::asio::const_buffer> gathered;
  std::size_t bytes = 0;
  for (const std::shared_ptr<data::Buffer>& frame : m_Queue) {
    // The byte bound does not apply to the first frame, so one larger than 64 KiB goes out alone
    // instead of blocking the queue. Frames of 40,000 and 30,000 bytes would make 70,000, over
    // 65,536, so the second waits for the next write.
    if (gathered.size() == kGatheredFrames || (bytes > 0 && bytes + frame->size() > kGatheredBytes)) break;
    gathered.emplace_back(frame->data(), frame->size());
    bytes += frame->size();
  }
  m_Writing = true;
  m_InFlight = gathered.size();
  // The frames stay in the queue, and so alive, until the write completes.
  boost::asio::async_write(m_Socket, gathered,
                           [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                             self->onWrite(error);
                           });
}

void TcpConnection::onWrite(const boost::system::error_code& error) {
  m_Writing = false;
  // Takes off just the frames this write carried; those queued meanwhile stay behind them. This
  // happens on an error too, so the counters stay in step with the queue.
  for (; m_InFlight > 0 && !m_Queue.empty(); --m_InFlight) {
    m_Unsent.fetch_sub(m_Queue.front()->size());
    m_QueuedBytes -= m_Queue.front()->size();
    m_Queue.pop_front();
  }
  m_InFlight = 0;
  if (error || m_Ended.load()) {
    dropQueue();
    // A peer that is gone: the read side says so as well; end it here in
    // case the peer only stopped reading.
    end("writing failed: " + error.message());
    return;
  }
  if (!m_Queue.empty()) writeNext();
}

// Subtracts frame by frame instead of zeroing m_Unsent, which also counts frames still on their
// way to the worker. With 300 bytes queued and 100 on their way, 100 remain, and enqueue takes
// those off when it finds the connection ended.
void TcpConnection::dropQueue() {
  for (const std::shared_ptr<data::Buffer>& frame : m_Queue) m_Unsent.fetch_sub(frame->size());
  m_Queue.clear();
  m_QueuedBytes = 0;
}

void TcpConnection::close() {
  m_Worker->invokeWhileAlive(weak_from_this(), &TcpConnection::end, std::string("closed by this side"));
}

void TcpConnection::end(const std::string& why) {
  // The exchange lets the first caller through and turns later ones back, so a failed read and a
  // failed write together still give one report, with the first reason.
  if (m_Ended.exchange(true)) return;
  m_Open.store(false);
  const std::string peer = getPeerAddress();
  std::string heldBack;
  if (allowLifeLine(heldBack)) {
    GRELK_INFO("Connection " << (peer.empty() ? std::string("to a peer") : "to " + peer) << " ended: " << why
                             << heldBack);
  }
  boost::system::error_code ignored;
  m_Socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
  // Closing aborts the pending read, whose completion then finds m_Ended set and returns without a
  // line.
  m_Socket.close(ignored);
  // A write in flight completes (aborted) and drops its own frame.
  if (!m_Writing) dropQueue();
  m_Reader.reset();
  const Pointer self = shared_from_this();
  // The handlers are disconnected only after this, or nobody would hear of the end. self keeps the
  // connection alive when a handler drops the last other reference, as an owner taking it off its
  // list may do.
  emitCatching("a connection's end", m_ClosedSignal, self);
  m_PacketSignal.disconnect_all_slots();
  m_ChecksumSignal.disconnect_all_slots();
  m_BadEndSignal.disconnect_all_slots();
  m_ClosedSignal.disconnect_all_slots();
}

void TcpConnection::sayDropped(const std::string& what) {
  std::uint64_t heldBack = 0;
  if (!m_DropLines->allow(heldBack)) return;
  GRELK_WARN("Dropped " << what << " from " << getPeerAddress()
                        << (heldBack ? " (" + std::to_string(heldBack) + " more dropped frames not shown)" : ""));
}

boost::signals2::connection TcpConnection::connectPacketHandler(PacketHandler handler) {
  return m_PacketSignal.connect(std::move(handler));
}

boost::signals2::connection TcpConnection::connectChecksumErrorHandler(PacketHandler handler) {
  return m_ChecksumSignal.connect(std::move(handler));
}

boost::signals2::connection TcpConnection::connectBadEndHandler(PacketHandler handler) {
  return m_BadEndSignal.connect(std::move(handler));
}

boost::signals2::connection TcpConnection::connectClosedHandler(ClosedHandler handler) {
  return m_ClosedSignal.connect(std::move(handler));
}

// Returns a copy made under the lock, since start may be writing the address on the worker while
// another thread asks.
std::string TcpConnection::getPeerAddress() const {
  std::lock_guard<std::mutex> lock(m_AddressMutex);
  return m_PeerAddress;
}

}  // namespace framework::network
