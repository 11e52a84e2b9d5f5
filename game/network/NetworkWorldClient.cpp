/*
 * Runs this game's side of a LAN join. A join request, from the bus or a direct call, is posted to
 * the network worker, which makes one TCP client, wires its callbacks and connects. Once
 * connected, the client sends its name and a repeating timer on the network worker starts
 * reporting the player's position, while received packets go to the read worker and into m_State.
 * A failed or ended join resets m_Client, which is what lets the next join through. close() undoes
 * all this in order and is final.
 */
#include "game/network/NetworkWorldClient.h"

#include <chrono>
#include <cstdlib>
#include <utility>

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/data/Packet.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/network/PayloadLimits.h"
#include "framework/platform/Logging.h"
#include "framework/platform/Random.h"
#include "framework/sockets/PostedTo.h"
#include "game/network/ReceivedPacket.h"

namespace grelk {

namespace msg = framework::messages;

namespace {
// How often the pulse looks at the program clock; a report goes out when
// PositionReports says one is due.
constexpr std::chrono::milliseconds kReportPulse{50};
}  // namespace

// No thread starts here; startWorkers() does that at the first join. The timer takes the network
// worker's io service, so m_NetworkWorker has to stay declared before m_Pulse.
NetworkWorldClient::NetworkWorldClient(std::shared_ptr<framework::Processing> processing, AvatarMaker makeAvatar)
    : m_Processing(std::move(processing)),
      m_NetworkWorker(std::make_shared<framework::Worker>(framework::ThreadRole::NetworkWorldClient)),
      m_ReadWorker(std::make_shared<framework::Worker>(framework::ThreadRole::NetworkWorldClientOnReadWorker)),
      m_Pulse(*m_NetworkWorker->getIoService()),
      m_State(std::move(makeAvatar)) {}

NetworkWorldClient::~NetworkWorldClient() { close(); }

// The finder made here holds a strong reference, so the entity lives at least until another finder
// replaces it.
void NetworkWorldClient::setPlayer(std::shared_ptr<framework::Entity> player) {
  setPlayerFinder([player = std::move(player)] { return player; });
}

void NetworkWorldClient::setPlayerFinder(PlayerFinder finder) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_FindPlayer = std::move(finder);
}

// Copies the finder under the lock and calls it after releasing it, so a finder that takes its
// time or calls back into this client cannot block on m_Lock.
std::shared_ptr<framework::Entity> NetworkWorldClient::findPlayer() const {
  PlayerFinder finder;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    finder = m_FindPlayer;
  }
  return finder ? finder() : nullptr;
}

void NetworkWorldClient::setChunkSink(LanClientState::ChunkSink sink) { m_State.setChunkSink(std::move(sink)); }

void NetworkWorldClient::setCraterSink(LanClientState::CraterSink sink) { m_State.setCraterSink(std::move(sink)); }

std::string NetworkWorldClient::getName() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Name;
}

std::string NetworkWorldClient::getGameHeard() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_GameHeard;
}

// Needs the client to be owned by a shared_ptr already; otherwise the weak pointer is empty and
// both handlers do nothing.
void NetworkWorldClient::connectHandlers() {
  if (!m_Processing || m_Closed.load()) return;
  const std::weak_ptr<NetworkWorldClient> weak = weak_from_this();
  framework::MessageDispatcher& bus = m_Processing->getDispatcher();
  // Both run on the sender's thread (the host's worker, the menu's thread):
  // they keep an address or post, nothing more.
  m_BusHandlers.emplace_back(bus.connect<msg::LanStatusMessage>([weak](const msg::LanStatusMessage& status) {
    if (status.getStatus() != msg::LanStatusMessage::kGameHeard || status.getHost().empty()) return;
    if (const auto client = weak.lock()) {
      std::lock_guard<std::mutex> lock(client->m_Lock);
      client->m_GameHeard = status.getHost();
    }
  }));
  m_BusHandlers.emplace_back(bus.connect<msg::JoinLanGameMessage>([weak](const msg::JoinLanGameMessage&) {
    if (const auto client = weak.lock()) client->join();
  }));
}

// The closed check and the starts happen under one lock, which close() also takes to set m_Closed.
// So a worker cannot start after closing has begun. Later calls find the workers started and just
// return true.
bool NetworkWorldClient::startWorkers() {
  std::lock_guard<std::mutex> lock(m_StartLock);
  if (m_Closed.load()) return false;
  if (!m_WorkersStarted) {
    m_WorkersStarted = true;
    m_NetworkWorker->start();
    m_ReadWorker->start();
  }
  return true;
}

void NetworkWorldClient::join() {
  if (!startWorkers()) return;
  m_NetworkWorker->postWhileAlive(weak_from_this(), &NetworkWorldClient::joinOnWorker);
}

void NetworkWorldClient::connect(const std::string& host, const std::string& port) {
  if (!startWorkers()) return;
  m_NetworkWorker->postWhileAlive(weak_from_this(), &NetworkWorldClient::connectOnWorker, host, port);
}

// The address and port are read when the posted work runs, so a game heard between the request and
// this point is the one joined.
void NetworkWorldClient::joinOnWorker() {
  const std::string host = getGameHeard();
  const std::string port = std::to_string(m_JoinPort.load());
  if (host.empty()) {
    GRELK_INFO("Not joining a LAN game: none has announced itself on the local network yet");
    tellStatus(msg::LanStatusMessage::kNoGameHeard, host, port);
    return;
  }
  connectOnWorker(host, port);
}

void NetworkWorldClient::connectOnWorker(const std::string& host, const std::string& port) {
  if (m_Closed.load()) return;
  // A set m_Client stands for an attempt under way as well as a joined game; m_Connected tells the
  // two apart for the status line.
  if (m_Client) {
    GRELK_WARN("Not joining " << host << ":" << port << ": this game has joined a LAN game already");
    // The window hears of the game this one is in.
    tellStatus(m_Connected.load() ? msg::LanStatusMessage::kJoined : msg::LanStatusMessage::kJoining, m_Host, m_Port);
    return;
  }
  m_Client = std::make_shared<framework::network::TcpClient>();
  m_Host = host;
  m_Port = port;
  const std::weak_ptr<NetworkWorldClient> weak = weak_from_this();
  // On the TCP client's worker.
  m_Client->connectConnectedHandler([weak](const TcpClientPointer& tcpClient) {
    if (const auto client = weak.lock()) client->onConnected(tcpClient);
  });
  // Posted to the network worker because onJoinFailed compares and resets m_Client, which belongs
  // to that worker. Host and port are captured by value, so the failure names the attempt it came
  // from.
  m_Client->connectFailedHandler(framework::network::postedTo(
      m_NetworkWorker, [weak, host, port](const TcpClientPointer& tcpClient, const std::string& why) {
        if (const auto client = weak.lock()) client->onJoinFailed(tcpClient, host, port, why);
      }));
  m_Client->connectDisconnectedHandler([weak](const TcpClientPointer& tcpClient) {
    if (const auto client = weak.lock()) client->onDisconnected(tcpClient);
  });
  // The socket worker only hands packets on to the read worker, in order.
  m_Client->connectPacketHandler(framework::network::postedTo(
      m_ReadWorker, [weak](const std::shared_ptr<framework::data::Packet>& packet,
                           const framework::network::TcpConnection::Pointer&) {
        if (const auto client = weak.lock()) client->onPacket(packet);
      }));
  // Told before connecting, so the window hears "joining" ahead of any outcome.
  tellStatus(msg::LanStatusMessage::kJoining, host, port);
  m_Client->connect(host, port);
}

// Works on the client passed in, since m_Client may not be touched from this thread. The name is
// sent before m_Connected turns true; the pulse reports only while that is set, so no position
// goes out ahead of the join.
void NetworkWorldClient::onConnected(const TcpClientPointer& tcpClient) {
  const std::string name = "name" + std::to_string(framework::platform::random());
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Name = name;
  }
  tcpClient->send(msg::ConnectMessage(name));
  m_Connected.store(true);
  m_NetworkWorker->postWhileAlive(weak_from_this(), [](NetworkWorldClient& client) {
    client.tellStatus(msg::LanStatusMessage::kJoined, client.m_Host, client.m_Port);
    client.startReports();
  });
}

void NetworkWorldClient::onJoinFailed(const TcpClientPointer& tcpClient, const std::string& host,
                                      const std::string& port, const std::string& why) {
  if (tcpClient != m_Client) return;  // an earlier attempt's
  GRELK_WARN("Could not join the LAN game at " << host << ":" << port << ": " << why);
  tellStatus(msg::LanStatusMessage::kJoinFailed, host, port);
  // "Join" may be pressed again.
  m_Client->close();
  m_Client.reset();
}

void NetworkWorldClient::onDisconnected(const TcpClientPointer& tcpClient) {
  // The exchange lets just one call per joined game go on, and a connection that never got as far
  // as joined ends here without a message.
  if (!m_Connected.exchange(false)) return;
  GRELK_INFO("The LAN game has ended: the connection to its host closed");
  // Clearing is queued behind the packets already posted to the read worker, so those cannot bring
  // avatars back afterwards.
  m_ReadWorker->postWhileAlive(weak_from_this(), [](NetworkWorldClient& client) { client.m_State.clear(); });
  m_NetworkWorker->postWhileAlive(weak_from_this(), &NetworkWorldClient::onJoinEnded, tcpClient);
}

void NetworkWorldClient::onJoinEnded(const TcpClientPointer& tcpClient) {
  if (tcpClient != m_Client) return;  // closed here, or an earlier attempt's
  // The game this one joined has ended: "Join" may join again.
  tellStatus(msg::LanStatusMessage::kJoinEnded, m_Host, m_Port);
  m_Client->close();
  m_Client.reset();
}

void NetworkWorldClient::onPacket(const std::shared_ptr<framework::data::Packet>& packet) {
  if (!packet) return;
  ReceivedPacket received(*packet);
  m_State.onPacket(packet->getId(), received.coder, received.payloadLength);
}

// The message carries the port as a number: "29463" becomes 29463, and text without leading digits
// becomes 0.
void NetworkWorldClient::tellStatus(std::int32_t status, const std::string& host, const std::string& port) {
  if (!m_Processing) return;
  const long number = std::strtol(port.c_str(), nullptr, 10);
  m_Processing->send(msg::LanStatusMessage(static_cast<msg::LanStatusMessage::Status>(status),
                                           static_cast<std::int32_t>(number), host));
}

void NetworkWorldClient::startReports() {
  // Makes the first pulse after a join report at once instead of waiting out an interval left from
  // an earlier game.
  m_Reports.reset();
  // One pulse at a time, also after a join that follows an ended game.
  if (m_Pulsing) return;
  m_Pulsing = true;
  schedulePulse();
}

// The timer fires once per call, so onPulse must call this again to keep going. A pending wait
// does not keep the client alive.
void NetworkWorldClient::schedulePulse() {
  m_Pulse.expires_after(kReportPulse);
  const std::weak_ptr<NetworkWorldClient> weak = weak_from_this();
  m_Pulse.async_wait([weak](const boost::system::error_code& error) {
    const auto client = weak.lock();
    if (!client) return;
    if (error) {
      client->m_Pulsing = false;  // cancelled: the client closes
      return;
    }
    client->onPulse();
  });
}

void NetworkWorldClient::onPulse() {
  if (!m_Connected.load() || m_Closed.load() || !m_Client) {
    m_Pulsing = false;
    return;
  }
  // With pulses 50 ms apart, one coming 150 ms after the last report is refused and one at 200 ms
  // or more is taken. The turn is spent even if no player is found or the position is not
  // acceptable; the next try then waits a full interval.
  if (m_Reports.takeTurn(framework::getElapsedSeconds())) {
    if (const std::shared_ptr<framework::Entity> player = findPlayer()) {
      const framework::Vector4d position = player->getPosition();
      if (framework::network::isAcceptablePosition(position)) {
        m_Client->send(msg::PositionMessage(1.0, position));
      }
    }
  }
  schedulePulse();
}

// Gives 0 before the workers have started, as there is no thread to wait for.
std::int32_t NetworkWorldClient::getOwnId() {
  if (!m_ReadWorker->hasThread()) return 0;
  return m_ReadWorker->callAndWait("read the LAN id", framework::Worker::kWaitUntilRun, std::int32_t{0},
                                   [this] { return m_State.getOwnId(); });
}

std::size_t NetworkWorldClient::getPlayerCount() {
  if (!m_ReadWorker->hasThread()) return 0;
  return m_ReadWorker->callAndWait("count the LAN players", framework::Worker::kWaitUntilRun, std::size_t{0},
                                   [this] { return m_State.getPlayerCount(); });
}

// Order matters: refuse new work, drop the bus handlers, say goodbye and close the connection,
// then end the network worker and finally the read worker.
void NetworkWorldClient::close() {
  {
    std::lock_guard<std::mutex> lock(m_StartLock);
    if (m_Closed.exchange(true)) return;
  }
  m_BusHandlers.clear();
  // Asked here, not on the network worker: that worker never waits for the
  // read worker.
  const std::int32_t ownId = m_Connected.load() ? getOwnId() : 0;
  const std::string name = getName();
  const auto closeClient = [this, ownId, name] {
    m_Pulse.cancel();
    if (m_Client) {
      // The goodbye needs the id read from m_State, so it is skipped while that is still 0.
      if (ownId != 0 && m_Connected.load()) m_Client->send(msg::DisconnectMessage(ownId, name));
      m_Client->close();
      m_Client.reset();
    }
    m_Connected.store(false);
  };
  // The timer and m_Client belong to the network worker, so the closing runs there. Without a
  // thread, or when already on it, waiting would never end, so it runs directly.
  if (m_NetworkWorker->hasThread() && !m_NetworkWorker->isCurrentThread()) {
    m_NetworkWorker->invokeAndWait(closeClient);
  } else {
    closeClient();
  }
  m_NetworkWorker->stop();
  if (!m_NetworkWorker->isCurrentThread()) m_NetworkWorker->join();
  if (m_ReadWorker->hasThread() && !m_ReadWorker->isCurrentThread()) {
    m_ReadWorker->invokeAndWait([this] { m_State.clear(); });
  }
  m_ReadWorker->stop();
  if (!m_ReadWorker->isCurrentThread()) m_ReadWorker->join();
}

}  // namespace grelk
