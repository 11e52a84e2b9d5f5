#pragma once
// A joined game's side of the LAN game, apart from its sockets: the id the
// host gave us, the other players by id and name, their avatars, and the
// chunks and terrain edits the host sends.
//
// Data flow: every received packet is handed to onPacket on the client's
// read worker ("NetworkWorldClientOnReadWorker"), one at a time, so this
// state needs no lock. Values are checked before they are used: names and
// lists by the decoders, positions, crater radii and chunk indices against
// framework/network/PayloadLimits.h. At most kMaxPlayers other players are
// kept; an id the host never named shows nothing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>

#include "framework/data/Coder.h"
#include "framework/math/GrelkVector.h"
#include "framework/network/ClientInformation.h"
#include "game/network/Avatars.h"
#include "game/network/ChunkData.h"
#include "game/network/RateLimitedLog.h"

namespace grelk {

class LanClientState {
 public:
  static constexpr std::size_t kMaxPlayers = 64;
  // Where a received chunk and a terrain edit go (the client's grid); empty:
  // they are checked and dropped.
  using ChunkSink = std::function<void(const ChunkData&)>;
  using CraterSink = std::function<void(const framework::Vector4d& centre, int radius)>;

  explicit LanClientState(AvatarMaker makeAvatar);
  ~LanClientState();
  LanClientState(const LanClientState&) = delete;
  LanClientState& operator=(const LanClientState&) = delete;

  void setChunkSink(ChunkSink sink) { m_ChunkSink = std::move(sink); }
  void setCraterSink(CraterSink sink) { m_CraterSink = std::move(sink); }

  void onPacket(std::uint16_t id, framework::Coder& payload, std::uint32_t payloadLength);
  // The connection ended: every avatar goes, the id and the list with it.
  void clear();

  std::int32_t getOwnId() const { return m_OwnId; }
  // Set by the host's "All chunks sendt."; read from any thread.
  bool hasAllChunks() const { return m_AllChunks.load(); }
  std::size_t getPlayerCount() const { return m_Players.size(); }
  const framework::network::ClientInformation* findPlayer(std::int32_t id) const;

 private:
  void addPlayer(std::int32_t id, const std::string& name);
  void removePlayer(std::int32_t id);
  void takePositions(framework::Coder& payload, std::uint32_t payloadLength);
  void takeChunk(framework::Coder& payload, std::uint32_t payloadLength);
  void takeCrater(framework::Coder& payload, std::uint32_t payloadLength);
  template <class M>
  bool decodes(framework::Coder& payload, std::uint32_t payloadLength, M& out);

  AvatarMaker m_MakeAvatar;
  ChunkSink m_ChunkSink;
  CraterSink m_CraterSink;
  std::int32_t m_OwnId = 0;
  std::atomic<bool> m_AllChunks{false};
  std::map<std::int32_t, framework::network::ClientInformation> m_Players;
  RateLimitedLog m_RefusedLog{5.0};
  RateLimitedLog m_UnknownLog{5.0, RateLimitedLog::Level::Debug};
};

}  // namespace grelk
