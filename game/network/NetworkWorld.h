#pragma once
// The LAN host: the running game opened to the local network.
//
// The World makes one at its init stage and connects its two menu
// handlers: the multiplayer window's first opening (184) starts listening
// for games announced on the LAN (each such game's address is logged
// once and told on the Processing (186, a game heard), for the window and
// for joining it); its "OpenLAN" (183) opens the TCP server on the chosen address and
// port and announces the game every 3 seconds. Joined players get ids and
// avatars (LanHostPeers); a connection that has not joined within 10
// seconds of the program clock is closed, so that idle connections cannot
// keep players out (the server takes 16). The window's status line hears
// what became of opening (186): open on the port, the port taken by another
// program, or no local network (the game goes on without LAN play then).
//
// Threads: the menu handlers only post; everything else runs on the host's
// worker "NetworkWorld": opening the sockets, every packet and closed
// connection (the socket worker "TcpServerWorker" decodes nothing and posts
// them here), and the pulse that sends the players' positions every 200 ms
// on the program clock. Posted work holds the host weakly. The records
// (LanHostPeers) are touched on that worker only.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/asio/steady_timer.hpp>
#include <boost/signals2/connection.hpp>

#include "framework/sockets/TcpConnection.h"
#include "game/network/Avatars.h"
#include "game/network/LanHostPeers.h"
#include "game/network/PeerLinks.h"

namespace framework {
class Processing;
class Worker;
namespace data {
class Packet;
}
namespace network {
class LanAnnouncer;
class TcpServer;
class UdpReceive;
}  // namespace network
}  // namespace framework

namespace grelk {

struct LanHostOptions {
  // Where the TCP server listens: every interface in the game, 127.0.0.1 in
  // tests.
  std::string address = "0.0.0.0";
  std::uint16_t port = 29463;
  // The LAN announcement and the listener for other games' announcements.
  // Off, nothing is sent to or heard from the LAN group: tests outside a
  // network namespace of their own turn it off.
  bool multicast = true;
  AvatarMaker makeAvatar;
};

class NetworkWorld : public std::enable_shared_from_this<NetworkWorld> {
 public:
  static constexpr std::int32_t kPositionIntervalMs = 200;
  // A connection that has not joined after this many seconds is closed.
  static constexpr std::int32_t kJoinSeconds = 10;
  // Games on the LAN named in the log, at the most.
  static constexpr std::size_t kMaxAnnouncedGames = 64;

  NetworkWorld(std::shared_ptr<framework::Processing> processing, LanHostOptions options);
  // stop().
  ~NetworkWorld();
  NetworkWorld(const NetworkWorld&) = delete;
  NetworkWorld& operator=(const NetworkWorld&) = delete;

  // On the processing's bus, for as long as the host lives: 184 starts the
  // LAN listener, 183 opens the game to the network (both posted to the
  // host's worker).
  void connectHandlers();
  void startLanListener();
  void onStartServer();
  // Closes the server, the announcer and the listener, drops every record
  // and avatar and ends the worker. From any thread but the host's worker;
  // idempotent.
  void stop();

  // The port the server listens on, 0 while it is not open.
  std::uint16_t getPort() const { return m_ListeningPort.load(); }
  bool isOpen() const { return getPort() != 0; }
  // Other games' announcements handled so far.
  std::uint64_t getAnnouncementsHeard() const { return m_AnnouncementsHeard.load(); }
  // Packets from peers handled so far, and how many of them were refused or
  // ignored (the host's figures; any thread).
  std::uint64_t getPacketsReceived() const { return m_PacketsReceived.load(); }
  std::uint64_t getPacketsRefused() const { return m_PacketsRefused.load(); }
  // Runs on the worker and waits (tests).
  std::size_t getJoinedCount();
  std::shared_ptr<framework::Worker> getWorker() const { return m_Worker; }

 private:
  class Links;

  void startWorker();
  void startLanListenerOnWorker();
  void startServerOnWorker();
  void announceOnWorker();
  // Another game's announcement came from this address.
  void onAnnouncement(const std::string& address);
  void tellStatus(std::int32_t status, std::int32_t port);
  void onPacket(const std::shared_ptr<framework::data::Packet>& packet,
                const framework::network::TcpConnection::Pointer& connection);
  void onConnected(const framework::network::TcpConnection::Pointer& connection);
  void onClosed(const framework::network::TcpConnection::Pointer& connection);
  void schedulePulse();
  void onPulse();
  void closeSockets();

  const std::shared_ptr<framework::Processing> m_Processing;
  const LanHostOptions m_Options;
  const std::shared_ptr<framework::Worker> m_Worker;
  boost::asio::steady_timer m_Pulse;
  std::vector<boost::signals2::scoped_connection> m_MenuHandlers;

  // Worker only.
  std::unique_ptr<Links> m_Links;
  std::unique_ptr<LanHostPeers> m_Peers;
  std::shared_ptr<framework::network::TcpServer> m_Server;
  std::shared_ptr<framework::network::LanAnnouncer> m_Announcer;
  std::shared_ptr<framework::network::UdpReceive> m_Listener;
  std::set<std::string> m_AnnouncedGames;
  double m_LastPositions = 0.0;
  bool m_Pulsing = false;

  std::atomic<std::uint16_t> m_ListeningPort{0};
  std::atomic<std::uint64_t> m_AnnouncementsHeard{0};
  std::atomic<std::uint64_t> m_PacketsReceived{0};
  std::atomic<std::uint64_t> m_PacketsRefused{0};
  std::atomic<bool> m_WorkerStarted{false};
  std::atomic<bool> m_Stopped{false};
};

}  // namespace grelk
