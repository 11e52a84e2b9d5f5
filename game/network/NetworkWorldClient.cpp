#include "game/network/NetworkWorldClient.h"

#include <chrono>
#include <utility>

#include "framework/Clock.h"
#include "framework/Entity.h"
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

NetworkWorldClient::NetworkWorldClient(std::shared_ptr<framework::Processing> processing, AvatarMaker makeAvatar)
    : m_Processing(std::move(processing)),
      m_NetworkWorker(std::make_shared<framework::Worker>(framework::ThreadRole::NetworkWorldClient)),
      m_ReadWorker(std::make_shared<framework::Worker>(framework::ThreadRole::NetworkWorldClientOnReadWorker)),
      m_Pulse(*m_NetworkWorker->getIoService()),
      m_State(std::move(makeAvatar)) {}

NetworkWorldClient::~NetworkWorldClient() { close(); }

void NetworkWorldClient::setPlayer(std::shared_ptr<framework::Entity> player) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Player = std::move(player);
}

void NetworkWorldClient::setChunkSink(LanClientState::ChunkSink sink) { m_State.setChunkSink(std::move(sink)); }

void NetworkWorldClient::setCraterSink(LanClientState::CraterSink sink) { m_State.setCraterSink(std::move(sink)); }

std::string NetworkWorldClient::getName() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Name;
}

void NetworkWorldClient::connect(const std::string& host, const std::string& port) {
  if (m_Closed.load()) return;
  if (m_Client) {
    GRELK_WARN("Not joining " << host << ":" << port << ": this game has joined a LAN game already");
    return;
  }
  m_NetworkWorker->start();
  m_ReadWorker->start();
  m_Client = std::make_shared<framework::network::TcpClient>();
  const std::weak_ptr<NetworkWorldClient> weak = weak_from_this();
  // On the TCP client's worker.
  m_Client->connectConnectedHandler([weak](const framework::network::TcpClient::Pointer&) {
    if (const auto client = weak.lock()) client->onConnected();
  });
  m_Client->connectFailedHandler([host, port](const framework::network::TcpClient::Pointer&, const std::string& why) {
    GRELK_WARN("Could not join the LAN game at " << host << ":" << port << ": " << why);
  });
  m_Client->connectDisconnectedHandler([weak](const framework::network::TcpClient::Pointer&) {
    if (const auto client = weak.lock()) client->onDisconnected();
  });
  // The socket worker only hands packets on to the read worker, in order.
  m_Client->connectPacketHandler(framework::network::postedTo(
      m_ReadWorker, [weak](const std::shared_ptr<framework::data::Packet>& packet,
                           const framework::network::TcpConnection::Pointer&) {
        if (const auto client = weak.lock()) client->onPacket(packet);
      }));
  m_Client->connect(host, port);
}

void NetworkWorldClient::onConnected() {
  const std::string name = "name" + std::to_string(framework::platform::random());
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Name = name;
  }
  m_Client->send(msg::ConnectMessage(name));
  m_Connected.store(true);
  m_NetworkWorker->postWhileAlive(weak_from_this(), [](NetworkWorldClient& client) {
    client.m_Reports.reset();
    client.schedulePulse();
  });
}

void NetworkWorldClient::onPacket(const std::shared_ptr<framework::data::Packet>& packet) {
  if (!packet) return;
  ReceivedPacket received(*packet);
  m_State.onPacket(packet->getId(), received.coder, received.payloadLength);
}

void NetworkWorldClient::onDisconnected() {
  if (!m_Connected.exchange(false)) return;
  GRELK_INFO("The LAN game has ended: the connection to its host closed");
  m_ReadWorker->postWhileAlive(weak_from_this(), [](NetworkWorldClient& client) { client.m_State.clear(); });
}

void NetworkWorldClient::schedulePulse() {
  m_Pulse.expires_after(kReportPulse);
  const std::weak_ptr<NetworkWorldClient> weak = weak_from_this();
  m_Pulse.async_wait([weak](const boost::system::error_code& error) {
    if (error) return;  // cancelled: the client closes
    if (const auto client = weak.lock()) client->onPulse();
  });
}

void NetworkWorldClient::onPulse() {
  if (!m_Connected.load() || m_Closed.load()) return;
  if (m_Reports.takeTurn(framework::getElapsedSeconds())) {
    std::shared_ptr<framework::Entity> player;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      player = m_Player;
    }
    if (player) {
      const framework::Vector4d position = player->getPosition();
      if (framework::network::isAcceptablePosition(position)) {
        m_Client->send(msg::PositionMessage(1.0, position));
      }
    }
  }
  schedulePulse();
}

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

void NetworkWorldClient::close() {
  if (m_Closed.exchange(true)) return;
  if (m_Client) {
    if (m_Connected.load()) {
      const std::int32_t ownId = getOwnId();
      if (ownId != 0) m_Client->send(msg::DisconnectMessage(ownId, getName()));
    }
    m_Client->close();
  }
  m_Connected.store(false);
  if (m_NetworkWorker->hasThread() && !m_NetworkWorker->isCurrentThread()) {
    m_NetworkWorker->invokeAndWait([this] { m_Pulse.cancel(); });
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
