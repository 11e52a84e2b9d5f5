#pragma once
// A game joined over the LAN: connects to a host, joins under a generated
// name ("name" and a number), reports the player's position every 200 ms on
// the program clock and shows what the host sends (LanClientState): the
// other players as avatars, the host's chunks and terrain edits handed to
// the grid's sinks.
//
// The World makes one at its init stage and connects its handlers: a game
// heard on the LAN (186 with a game heard, told by the host's listener) is
// kept, and the multiplayer window's "Join" (190) joins the one heard last
// at the join port (the "port" option). What became of it goes to the
// window's status line (186): no game heard yet, joining, joined, could
// not join, or the joined game has ended. After a failed join or the end of a joined game, "Join" may be
// pressed again. The composition root gives it, before any join, where
// the player is found (and, for chunks and edits, the grid's sinks).
//
// Threads: the bus handlers only keep the address or post. Connecting and
// the TCP client itself belong to "NetworkWorldClient", which also runs the
// position reports; the TCP client's worker "TcpClientWorker" sends the
// join and posts every received packet to "NetworkWorldClientOnReadWorker",
// which handles them one at a time, in order (the records live there).
// Socket errors end on those workers: nothing reaches the menu's thread.
// Posted work holds the client weakly; the player finder and the address
// heard sit under a small lock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/asio/steady_timer.hpp>
#include <boost/signals2/connection.hpp>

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
  using PlayerFinder = std::function<std::shared_ptr<framework::Entity>()>;

  static constexpr std::uint16_t kDefaultJoinPort = 29463;

  NetworkWorldClient(std::shared_ptr<framework::Processing> processing, AvatarMaker makeAvatar);
  // close().
  ~NetworkWorldClient();
  NetworkWorldClient(const NetworkWorldClient&) = delete;
  NetworkWorldClient& operator=(const NetworkWorldClient&) = delete;

  // Whose position is reported: this entity, or whichever the finder gives
  // at each report (the running game's player, which a new game replaces;
  // none while no game runs).
  void setPlayer(std::shared_ptr<framework::Entity> player);
  void setPlayerFinder(PlayerFinder finder);
  // Before connect.
  void setChunkSink(LanClientState::ChunkSink sink);
  void setCraterSink(LanClientState::CraterSink sink);
  // The port "Join" connects to on the game heard.
  void setJoinPort(std::uint16_t port) { m_JoinPort.store(port); }

  // On the processing's bus, for as long as the client lives (until
  // close): games heard (186) are kept, "Join" (190) joins.
  void connectHandlers();
  // Joins the game heard last at the join port, or says that none has been
  // heard. From any thread; the work is posted.
  void join();
  // Joins the host at host:port (both text); one connection at a time. From
  // any thread; the work is posted.
  void connect(const std::string& host, const std::string& port);
  // Tells the host we leave (when joined), closes the connection and ends
  // the workers; every avatar goes. Idempotent; from any thread but the
  // client's own workers.
  void close();

  bool isConnected() const { return m_Connected.load(); }
  std::string getName() const;
  // The address of the game heard last; empty before any.
  std::string getGameHeard() const;
  // Read on the read worker, waiting for it (tests).
  std::int32_t getOwnId();
  std::size_t getPlayerCount();
  bool hasAllChunks() const { return m_State.hasAllChunks(); }

 private:
  using TcpClientPointer = framework::network::TcpClient::Pointer;

  // False once closed: nothing is started or posted then.
  bool startWorkers();
  void joinOnWorker();
  void connectOnWorker(const std::string& host, const std::string& port);
  void onConnected(const TcpClientPointer& tcpClient);
  void onJoinFailed(const TcpClientPointer& tcpClient, const std::string& host, const std::string& port,
                    const std::string& why);
  void onDisconnected(const TcpClientPointer& tcpClient);
  void onJoinEnded(const TcpClientPointer& tcpClient);
  void onPacket(const std::shared_ptr<framework::data::Packet>& packet);
  void tellStatus(std::int32_t status, const std::string& host, const std::string& port);
  void startReports();
  void schedulePulse();
  void onPulse();
  std::shared_ptr<framework::Entity> findPlayer() const;

  const std::shared_ptr<framework::Processing> m_Processing;
  const std::shared_ptr<framework::Worker> m_NetworkWorker;
  const std::shared_ptr<framework::Worker> m_ReadWorker;
  boost::asio::steady_timer m_Pulse;
  std::vector<boost::signals2::scoped_connection> m_BusHandlers;

  // Network worker only (or before the workers start, and after they end).
  TcpClientPointer m_Client;
  std::string m_Host;
  std::string m_Port;
  bool m_Pulsing = false;
  PositionReports m_Reports;

  // Read worker only.
  LanClientState m_State;

  mutable std::mutex m_Lock;  // guards the player finder, the name and the game heard
  PlayerFinder m_FindPlayer;
  std::string m_Name;
  std::string m_GameHeard;

  // Starting the workers and closing exclude each other: once closed,
  // nothing starts them again.
  std::mutex m_StartLock;
  bool m_WorkersStarted = false;
  std::atomic<bool> m_Closed{false};
  std::atomic<bool> m_Connected{false};
  std::atomic<std::uint16_t> m_JoinPort{kDefaultJoinPort};
};

}  // namespace grelk
