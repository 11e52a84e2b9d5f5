#pragma once
// Listens for LAN games: joins the LAN group on its port and, for every
// datagram another game sent, writes "receive" and the datagram's length
// (receive10 for an announcement) as a line on the standard output.
//
// Threads: the socket and its completions live on the worker
// "UdpReceiveThread"; the announcement handlers run there too (they only
// post). open and close may be called from any other thread; close joins
// the worker. The pending receive holds the receiver by shared pointer.
//
// Bounds: a datagram gives at most 2048 bytes. The lines are rate-limited
// (10 a second on the program clock; the number held back is logged with
// the next one), so a flood cannot fill the output. The game's own
// announcements (its announcer's port, from an address of this machine)
// are not a peer's: they are counted apart and neither printed nor handed
// on.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/signals2/signal.hpp>

#include "framework/sockets/LineRateLimit.h"
#include "framework/sockets/SocketOutcome.h"

namespace framework {
class Worker;
namespace data {
class Buffer;
}
}  // namespace framework

namespace framework::network {

class UdpReceive : public std::enable_shared_from_this<UdpReceive> {
 public:
  using LineOutput = std::function<void(const std::string& line)>;
  using AnnouncementHandler = std::function<void(const boost::asio::ip::udp::endpoint& sender, std::size_t length)>;

  static constexpr std::size_t kReceiveLength = 2048;
  static constexpr unsigned kLinesPerSecond = 10;

  UdpReceive();
  // close().
  virtual ~UdpReceive();
  UdpReceive(const UdpReceive&) = delete;
  UdpReceive& operator=(const UdpReceive&) = delete;

  // Starts the worker; binds (address, 48372) with the port shared with
  // other listeners, joins the LAN group on the default interface and
  // starts receiving. The game passes the IPv4 any address. A failure (no
  // multicast route, say) is logged and said in the outcome; nothing is
  // left open.
  SocketOutcome open(const boost::asio::ip::address& address);
  // Stops receiving, closes the socket, stops and joins the worker.
  void close();

  // Where the lines go (the standard output, flushed, by default); set
  // before open.
  void setLineOutput(LineOutput output);
  // Datagrams from this port on this machine are the game's own
  // announcements (LanAnnouncer::getLocalPort); 0 for none.
  void ignoreOwnAnnouncements(std::uint16_t senderPort) { m_OwnPort.store(senderPort); }
  // A peer's datagram: who sent it and how many bytes it gave.
  boost::signals2::connection connectAnnouncementHandler(AnnouncementHandler handler);

  // Datagrams received and handled (line printed, handlers run), the
  // game's own among them.
  std::uint64_t getDatagramCount() const { return m_Datagrams.load(); }
  // Datagrams of other games.
  std::uint64_t getPeerDatagramCount() const { return m_PeerDatagrams.load(); }
  bool isReceiving() const { return m_Receiving.load(); }

 private:
  SocketOutcome openOnWorker(const boost::asio::ip::address& address);
  void startReceive();
  void onReceive(const boost::system::error_code& error, std::size_t count);
  bool isOwnAnnouncement(const boost::asio::ip::udp::endpoint& sender) const;
  void closeOnWorker();

  const std::shared_ptr<Worker> m_Worker;
  boost::asio::ip::udp::socket m_Socket;
  // Worker only.
  std::shared_ptr<data::Buffer> m_ReceiveBuffer;
  boost::asio::ip::udp::endpoint m_Sender;
  LineRateLimit m_Lines{kLinesPerSecond, 1.0};

  std::mutex m_OutputMutex;
  LineOutput m_Output;
  boost::signals2::signal<void(const boost::asio::ip::udp::endpoint&, std::size_t)> m_AnnouncementSignal;

  std::atomic<std::uint16_t> m_OwnPort{0};
  std::atomic<std::uint64_t> m_Datagrams{0};
  std::atomic<std::uint64_t> m_PeerDatagrams{0};
  std::atomic<bool> m_Receiving{false};
  std::atomic<bool> m_Closed{false};
};

}  // namespace framework::network
