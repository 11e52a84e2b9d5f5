#include "game/network/NetworkWorld.h"

#include <chrono>
#include <utility>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>

#include "framework/Clock.h"
#include "framework/components/Timing.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/data/Coder.h"
#include "framework/data/Packet.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/platform/Logging.h"
#include "framework/sockets/LanAnnouncer.h"
#include "framework/sockets/LanGroup.h"
#include "framework/sockets/PostedTo.h"
#include "framework/sockets/TcpServer.h"
#include "framework/sockets/UdpReceive.h"
#include "game/network/ReceivedPacket.h"

namespace grelk {

namespace msg = framework::messages;
using framework::network::TcpConnection;

namespace {

// How often the pulse looks at the program clock; the positions go out
// when kPositionInterval has passed on it.
constexpr std::chrono::milliseconds kHostPulse{50};

PeerId peerOf(const TcpConnection::Pointer& connection) {
  return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(connection.get()));
}

}  // namespace

// The connections of the joined and joining peers, by peer id, on the
// host's worker. Holding a connection keeps its address, and so its peer
// id, from being reused until its end has been handled.
class NetworkWorld::Links : public PeerLinks {
 public:
  void send(PeerId peer, const framework::network::NetworkMessage_base& message) override {
    const auto link = m_Links.find(peer);
    if (link != m_Links.end()) link->second.connection->send(message);
  }
  void close(PeerId peer) override {
    const auto link = m_Links.find(peer);
    if (link != m_Links.end()) link->second.connection->close();
  }
  // False for a connection that has ended before it was known.
  bool remember(PeerId peer, const TcpConnection::Pointer& connection, double now) {
    if (m_Links.count(peer) != 0) return true;
    if (connection->hasEnded()) return false;
    m_Links.emplace(peer, Link{connection, now});
    return true;
  }
  void forget(PeerId peer) { m_Links.erase(peer); }
  void clear() { m_Links.clear(); }
  // Closes every connection that has not joined within kJoinSeconds of the
  // program clock: a peer that only holds a connection keeps a player out.
  template <class HasJoined>
  void closeLingering(double now, HasJoined hasJoined) {
    for (const auto& [peer, link] : m_Links) {
      if (hasJoined(peer) || framework::component::wholeSecondsBetween(link.since, now) < kJoinSeconds) continue;
      m_LingeringLog.write("Closed a LAN connection that did not join within " + std::to_string(kJoinSeconds) +
                           " seconds");
      link.connection->close();
    }
  }

 private:
  struct Link {
    TcpConnection::Pointer connection;
    double since = 0.0;  // program clock, when the host first heard of it
  };
  std::map<PeerId, Link> m_Links;
  RateLimitedLog m_LingeringLog{5.0};
};

NetworkWorld::NetworkWorld(std::shared_ptr<framework::Processing> processing, LanHostOptions options)
    : m_Processing(std::move(processing)),
      m_Options(std::move(options)),
      m_Worker(std::make_shared<framework::Worker>(framework::ThreadRole::NetworkWorld)),
      m_Pulse(*m_Worker->getIoService()),
      m_Links(std::make_unique<Links>()),
      m_Peers(std::make_unique<LanHostPeers>(*m_Links, m_Options.makeAvatar)) {}

NetworkWorld::~NetworkWorld() { stop(); }

void NetworkWorld::connectHandlers() {
  if (!m_Processing) return;
  const std::weak_ptr<NetworkWorld> weak = weak_from_this();
  framework::MessageDispatcher& bus = m_Processing->getDispatcher();
  m_MenuHandlers.emplace_back(bus.connect<msg::ListenForLanGamesMessage>([weak](const msg::ListenForLanGamesMessage&) {
    if (const auto host = weak.lock()) host->startLanListener();
  }));
  m_MenuHandlers.emplace_back(bus.connect<msg::OpenToLanMessage>([weak](const msg::OpenToLanMessage&) {
    if (const auto host = weak.lock()) host->onStartServer();
  }));
}

void NetworkWorld::startLanListener() {
  if (m_Stopped.load()) return;
  // Sockets open on the host's worker: nothing they do reaches the menu.
  startWorker();
  m_Worker->postWhileAlive(weak_from_this(), &NetworkWorld::startLanListenerOnWorker);
}

void NetworkWorld::onStartServer() {
  if (m_Stopped.load()) return;
  startWorker();
  m_Worker->postWhileAlive(weak_from_this(), &NetworkWorld::startServerOnWorker);
}

void NetworkWorld::startWorker() {
  // Once, whichever request comes first and from whichever thread.
  if (!m_WorkerStarted.exchange(true)) m_Worker->start();
}

void NetworkWorld::startLanListenerOnWorker() {
  if (m_Listener || m_Stopped.load()) return;
  if (!m_Options.multicast) {
    GRELK_INFO("Not listening for LAN games: the LAN group is switched off");
    return;
  }
  auto listener = std::make_shared<framework::network::UdpReceive>();
  if (m_Announcer) listener->ignoreOwnAnnouncements(m_Announcer->getLocalPort());
  const std::weak_ptr<NetworkWorld> weak = weak_from_this();
  listener->connectAnnouncementHandler(framework::network::postedTo(
      m_Worker, [weak](const boost::asio::ip::udp::endpoint& sender, std::size_t) {
        if (const auto host = weak.lock()) {
          host->onAnnouncement(framework::network::reachableAddressOf(sender.address()).to_string());
        }
      }));
  const framework::network::SocketOutcome outcome = listener->open(boost::asio::ip::address_v4::any());
  if (!outcome) {
    // Said in the log by the listener; the game goes on without it.
    tellStatus(msg::LanStatusMessage::kUnavailable, 0);
    return;
  }
  m_Listener = std::move(listener);
}

void NetworkWorld::startServerOnWorker() {
  if (m_Stopped.load()) return;
  if (m_Server && m_Server->isListening()) {
    // Open already: the players who joined stay.
    tellStatus(msg::LanStatusMessage::kOpen, m_ListeningPort.load());
    return;
  }
  boost::system::error_code error;
  const boost::asio::ip::address address = boost::asio::ip::make_address(m_Options.address, error);
  if (error) {
    GRELK_ERROR("The game is not open to the local network: \"" << m_Options.address << "\" is no address");
    tellStatus(msg::LanStatusMessage::kUnavailable, 0);
    return;
  }
  auto server = std::make_shared<framework::network::TcpServer>(m_Processing);
  server->setConnectionLimit(LanHostPeers::kMaxPlayers);
  server->setListenEndpoint(boost::asio::ip::tcp::endpoint(address, m_Options.port));
  const std::weak_ptr<NetworkWorld> weak = weak_from_this();
  // The socket worker only hands them on to this host's worker.
  server->connectPacketHandler(framework::network::postedTo(
      m_Worker, [weak](const std::shared_ptr<framework::data::Packet>& packet, const TcpConnection::Pointer& connection) {
        if (const auto host = weak.lock()) host->onPacket(packet, connection);
      }));
  server->connectConnectionHandler(
      framework::network::postedTo(m_Worker, [weak](const TcpConnection::Pointer& connection) {
        if (const auto host = weak.lock()) host->onConnected(connection);
      }));
  server->connectClosedHandler(
      framework::network::postedTo(m_Worker, [weak](const TcpConnection::Pointer& connection) {
        if (const auto host = weak.lock()) host->onClosed(connection);
      }));
  const framework::network::SocketOutcome outcome = server->listen();
  if (!outcome) {
    GRELK_ERROR("The game is not open to the local network: " << outcome.message);
    const bool taken = outcome.message.find("taken") != std::string::npos;
    tellStatus(taken ? msg::LanStatusMessage::kPortTaken : msg::LanStatusMessage::kUnavailable, m_Options.port);
    return;
  }
  if (m_Options.multicast) {
    auto announcer = std::make_shared<framework::network::LanAnnouncer>();
    // The listener learns the port of this game's announcements before the
    // first one leaves: heard before that, it would pass for another game's,
    // and "Join" would join this game itself.
    framework::network::SocketOutcome announced = announcer->open();
    if (announced) {
      if (m_Listener) m_Listener->ignoreOwnAnnouncements(announcer->getLocalPort());
      announced = announcer->start();
    }
    if (!announced) {
      // Said in the log by the announcer. Without the announcement no game
      // on the LAN can find this one.
      announcer->stop();
      server->close();
      tellStatus(msg::LanStatusMessage::kUnavailable, 0);
      return;
    }
    m_Announcer = std::move(announcer);
  }
  m_Server = std::move(server);
  m_ListeningPort.store(m_Server->getLocalPort());
  GRELK_INFO("The game is open to the local network on " << m_Options.address << " port " << m_ListeningPort.load());
  tellStatus(msg::LanStatusMessage::kOpen, m_ListeningPort.load());
  if (!m_Pulsing) {
    m_Pulsing = true;
    m_LastPositions = framework::getElapsedSeconds();
    schedulePulse();
  }
}

void NetworkWorld::onAnnouncement(const std::string& address) {
  m_AnnouncementsHeard.fetch_add(1);
  // Once per address, and only so many: a flood of senders cannot fill the log.
  if (m_AnnouncedGames.count(address) != 0 || m_AnnouncedGames.size() >= kMaxAnnouncedGames) return;
  m_AnnouncedGames.insert(address);
  GRELK_INFO("A game is open on the local network at " << address << " (its port is the \"port\" option, "
                                                       << m_Options.port << " here)");
  // For the window's status line and for "Join" (NetworkWorldClient).
  if (m_Processing) m_Processing->send(msg::LanStatusMessage(msg::LanStatusMessage::kGameHeard, m_Options.port, address));
}

void NetworkWorld::tellStatus(std::int32_t status, std::int32_t port) {
  if (m_Processing) m_Processing->send(msg::LanStatusMessage(static_cast<msg::LanStatusMessage::Status>(status), port));
}

void NetworkWorld::onPacket(const std::shared_ptr<framework::data::Packet>& packet,
                            const TcpConnection::Pointer& connection) {
  if (m_Stopped.load() || !packet || !connection) return;
  const PeerId peer = peerOf(connection);
  if (!m_Links->remember(peer, connection, framework::getElapsedSeconds())) return;
  ReceivedPacket received(*packet);
  m_Peers->onPacket(peer, packet->getId(), received.coder, received.payloadLength);
  m_PacketsReceived.fetch_add(1);
  m_PacketsRefused.store(m_Peers->getRefusedCount());
}

void NetworkWorld::onConnected(const TcpConnection::Pointer& connection) {
  if (m_Stopped.load() || !connection) return;
  m_Links->remember(peerOf(connection), connection, framework::getElapsedSeconds());
}

void NetworkWorld::onClosed(const TcpConnection::Pointer& connection) {
  if (!connection) return;
  const PeerId peer = peerOf(connection);
  m_Peers->onClosed(peer);
  m_Links->forget(peer);
}

void NetworkWorld::schedulePulse() {
  m_Pulse.expires_after(kHostPulse);
  const std::weak_ptr<NetworkWorld> weak = weak_from_this();
  m_Pulse.async_wait([weak](const boost::system::error_code& error) {
    if (error) return;  // cancelled: the host stops
    if (const auto host = weak.lock()) host->onPulse();
  });
}

void NetworkWorld::onPulse() {
  if (m_Stopped.load()) return;
  const double now = framework::getElapsedSeconds();
  if (framework::component::wholeMillisecondsBetween(m_LastPositions, now) >= kPositionIntervalMs) {
    m_LastPositions = now;
    m_Peers->sendPositionsIfMoved();
    m_Links->closeLingering(now, [this](PeerId peer) { return m_Peers->findJoined(peer) != nullptr; });
  }
  schedulePulse();
}

std::size_t NetworkWorld::getJoinedCount() {
  if (!m_Worker->hasThread()) return 0;
  return m_Worker->callAndWait("count the LAN players", framework::Worker::kWaitUntilRun, std::size_t{0},
                               [this] { return m_Peers->getJoinedCount(); });
}

void NetworkWorld::closeSockets() {
  m_Pulse.cancel();
  m_Pulsing = false;
  if (m_Announcer) m_Announcer->stop();
  if (m_Listener) m_Listener->close();
  if (m_Server) m_Server->close();
  m_Announcer.reset();
  m_Listener.reset();
  m_Server.reset();
  m_ListeningPort.store(0);
  m_Peers->clear();
  m_Links->clear();
}

void NetworkWorld::stop() {
  if (m_Stopped.exchange(true)) return;
  m_MenuHandlers.clear();
  if (m_Worker->isCurrentThread()) {
    // The last holder let go in work of the host's own: no waiting on itself.
    closeSockets();
    m_Worker->stop();
    return;
  }
  if (m_Worker->hasThread()) m_Worker->invokeAndWait([this] { closeSockets(); });
  m_Worker->stopAndJoin();
  // Never started, or refused the wait: nothing else runs on it now.
  closeSockets();
}

}  // namespace grelk
