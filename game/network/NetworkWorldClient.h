#pragma once
// A game joined over the LAN: connects to a host, joins under a generated
// name ("name" and a number), reports the player's position every 200 ms on
// the program clock and shows what the host sends (LanClientState): the
// other players as avatars, the host's chunks and terrain edits handed to
// the grid's sinks.
//
// The World makes one at its init stage; the composition root gives it the
// player (and, for chunks and edits, the grid's sinks) before connect.
//
// Threads: the TCP client's worker "TcpClientWorker" sends the join and
// posts every received packet to "NetworkWorldClientOnReadWorker", which
// handles them one at a time, in order (the records live there); the
// position reports run on "NetworkWorldClient". Posted work holds the client
// weakly; the player is handed over under a small lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <boost/asio/steady_timer.hpp>

#include "framework/sockets/TcpClient.h"
#include "game/network/Avatars.h"
#include "game/network/LanClientState.h"
#include "game/network/PositionReports.h"

namespace framework {
class Entity;
class Processing;
class Worker;
namespace data {
class Packet;
}
}  // namespace framework

namespace grelk {

class NetworkWorldClient : public std::enable_shared_from_this<NetworkWorldClient> {
 public:
  NetworkWorldClient(std::shared_ptr<framework::Processing> processing, AvatarMaker makeAvatar);
  // close().
  ~NetworkWorldClient();
  NetworkWorldClient(const NetworkWorldClient&) = delete;
  NetworkWorldClient& operator=(const NetworkWorldClient&) = delete;

  // Whose position is reported.
  void setPlayer(std::shared_ptr<framework::Entity> player);
  // Before connect.
  void setChunkSink(LanClientState::ChunkSink sink);
  void setCraterSink(LanClientState::CraterSink sink);

  // Joins the host at host:port (both text); one connection per client.
  void connect(const std::string& host, const std::string& port);
  // Tells the host we leave (when joined), closes the connection and ends
  // the workers; every avatar goes. Idempotent; from any thread but the
  // client's own workers.
  void close();

  bool isConnected() const { return m_Connected.load(); }
  std::string getName() const;
  // Read on the read worker, waiting for it (tests).
  std::int32_t getOwnId();
  std::size_t getPlayerCount();
  bool hasAllChunks() const { return m_State.hasAllChunks(); }

 private:
  void onConnected();
  void onPacket(const std::shared_ptr<framework::data::Packet>& packet);
  void onDisconnected();
  void schedulePulse();
  void onPulse();

  const std::shared_ptr<framework::Processing> m_Processing;
  const std::shared_ptr<framework::Worker> m_NetworkWorker;
  const std::shared_ptr<framework::Worker> m_ReadWorker;
  boost::asio::steady_timer m_Pulse;
  std::shared_ptr<framework::network::TcpClient> m_Client;

  // Read worker only.
  LanClientState m_State;
  // Network worker only.
  PositionReports m_Reports;

  mutable std::mutex m_Lock;  // guards the player and the name
  std::shared_ptr<framework::Entity> m_Player;
  std::string m_Name;
  std::atomic<bool> m_Connected{false};
  std::atomic<bool> m_Closed{false};
};

}  // namespace grelk
