#pragma once
// Announces a game that is open to the network: one announcement (10 zero
// bytes to the LAN group) at once, then one every 3 seconds on the program
// clock, until stopped.
//
// Threads: runs on its sender's worker "UDPSendWorker": a timer there looks
// at the program clock every 100 ms and sends when 3 seconds have passed
// since the last announcement (so a test sets the clock instead of waiting).
// start and stop may be called from any other thread; stop joins the worker.
#include <atomic>
#include <cstdint>
#include <memory>

#include <boost/asio/steady_timer.hpp>

#include "framework/sockets/SocketOutcome.h"
#include "framework/sockets/UdpSend.h"

namespace framework::network {

class LanAnnouncer : public std::enable_shared_from_this<LanAnnouncer> {
 public:
  static constexpr double kIntervalSeconds = 3.0;

  LanAnnouncer();
  // stop().
  ~LanAnnouncer();
  LanAnnouncer(const LanAnnouncer&) = delete;
  LanAnnouncer& operator=(const LanAnnouncer&) = delete;

  // Opens the sender without announcing, so that the game's own listener
  // can learn the port its announcements will leave from.
  SocketOutcome open() { return m_Sender->open(); }
  // Opens the sender (when not yet), announces at once and keeps
  // announcing. A failure is logged and said in the outcome; the game goes
  // on without LAN play. A send that fails (no multicast route, say) is
  // logged and the next one is tried on time.
  SocketOutcome start();
  // No more announcements; closes the sender and joins its worker.
  void stop();

  // Announcements handed to the socket so far.
  std::uint64_t getAnnouncementCount() const { return m_Announcements.load(); }
  // Looks at the clock so far (for tests that wait for the timer).
  std::uint64_t getTickCount() const { return m_Ticks.load(); }
  // The port the announcements leave from (0 until started).
  std::uint16_t getLocalPort() const { return m_Sender->getLocalPort(); }

 private:
  void announce();
  void scheduleTick();
  void onTick(const boost::system::error_code& error);

  const std::shared_ptr<UdpSend> m_Sender;
  boost::asio::steady_timer m_Timer;
  // Worker only.
  double m_LastAnnouncement = 0.0;
  std::atomic<std::uint64_t> m_Announcements{0};
  std::atomic<std::uint64_t> m_Ticks{0};
  std::atomic<bool> m_Running{false};
};

}  // namespace framework::network
