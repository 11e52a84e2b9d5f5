#pragma once
// Sends datagrams to the LAN group (LanGroup.h).
//
// Threads: the socket lives on the worker "UDPSendWorker"; send may be
// called from any thread and hands the datagram to the worker, whose
// completion logs a failed send ("[error] " and the reason) and nothing
// more. Pending sends hold the sender and their bytes by shared pointer;
// close ends the worker (joined) before the socket goes.
#include <atomic>
#include <cstdint>
#include <memory>

#include <boost/asio/ip/udp.hpp>
#include <boost/system/error_code.hpp>

#include "framework/sockets/SocketOutcome.h"

namespace framework {
class Worker;
namespace data {
class Buffer;
}
}  // namespace framework

namespace framework::network {

// A send's completion: the reason of a failure, as an "[error] " line.
void logSocketError(const boost::system::error_code& error);

class UdpSend : public std::enable_shared_from_this<UdpSend> {
 public:
  // To the LAN group and port.
  UdpSend();
  // close().
  virtual ~UdpSend();
  UdpSend(const UdpSend&) = delete;
  UdpSend& operator=(const UdpSend&) = delete;

  // Starts the worker and opens an IPv4 socket on a port the system picks.
  // A failure is logged and said in the outcome; sends then do nothing.
  SocketOutcome open();
  // One datagram of all the bytes; false when the sender is not open.
  bool send(std::shared_ptr<data::Buffer> bytes);
  // Closes the socket, stops and joins the worker. Idempotent.
  void close();

  // The port the datagrams leave from (0 until open).
  std::uint16_t getLocalPort() const { return m_LocalPort.load(); }
  boost::asio::ip::udp::endpoint getTarget() const { return m_Target; }
  const std::shared_ptr<Worker>& getWorker() const { return m_Worker; }

 private:
  SocketOutcome openOnWorker();

  const std::shared_ptr<Worker> m_Worker;
  const boost::asio::ip::udp::endpoint m_Target;
  boost::asio::ip::udp::socket m_Socket;
  std::atomic<std::uint16_t> m_LocalPort{0};
  std::atomic<bool> m_Open{false};
  std::atomic<bool> m_Closed{false};
};

}  // namespace framework::network
