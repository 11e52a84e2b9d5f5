#pragma once
// The host's side of the LAN game, apart from its sockets: who has joined,
// under which id and name, where each stands and the avatar that shows it.
//
// Data flow: the transport decodes nothing here; it hands each received
// packet (id and payload) and each closed connection to the NetworkWorld,
// which passes them on, all on its "NetworkWorld" worker, so the records
// need no lock. What goes out is handed to PeerLinks, which queues it on the
// connection's one writer.
//
// A join (171) gets, on its own connection: the id (174), the list of who
// joined before when anyone did (175), the join with its id (171, also to
// everyone joined before), then "All chunks sendt." (178). A connection
// joins once; at most kMaxPlayers are joined at a time, and a join beyond
// that closes its connection. Positions (136) make and move the joined
// player's avatar; a leave (172) or a closed connection removes its record
// and avatar, and the others hear a leave (172). Anything from a connection
// that has not joined is ignored, and what a peer could repeat endlessly is
// logged at most once per few seconds (joins and leaves: 20 lines in 10
// seconds, the rest counted).
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "framework/data/Coder.h"
#include "framework/math/GrelkVector.h"
#include "framework/network/ClientInformation.h"
#include "framework/network/OtherClientsPositionData.h"
#include "game/network/Avatars.h"
#include "game/network/PeerLinks.h"
#include "game/network/RateLimitedLog.h"

namespace grelk {

class LanHostPeers {
 public:
  static constexpr std::size_t kMaxPlayers = 16;
  static constexpr const char* kAllChunksSent = "All chunks sendt.";
  // "Player N joined/left" lines, held like the server's connection lines:
  // a peer that joins and leaves endlessly cannot fill the log.
  static constexpr unsigned kPlayerLines = 20;
  static constexpr double kPlayerLineWindow = 10.0;

  // links and the avatar maker outlive the records.
  LanHostPeers(PeerLinks& links, AvatarMaker makeAvatar);
  ~LanHostPeers();
  LanHostPeers(const LanHostPeers&) = delete;
  LanHostPeers& operator=(const LanHostPeers&) = delete;

  // One received packet: its id and a coder whose next payloadLength bytes
  // are the payload.
  void onPacket(PeerId peer, std::uint16_t id, framework::Coder& payload, std::uint32_t payloadLength);
  // The connection has ended (end of stream, an error, or closed by us).
  void onClosed(PeerId peer);
  // Every joined player's position, to every joined player, when one has
  // moved since the last time (the host's pulse calls it).
  void sendPositionsIfMoved();
  // Drops every record and avatar (the host stops).
  void clear();

  std::size_t getJoinedCount() const { return m_Joined.size(); }
  // Packets refused (a payload that does not decode or holds values out of
  // range) or ignored (from a peer that has not joined, a second join) so far.
  std::uint64_t getRefusedCount() const { return m_RefusedCount; }
  // The record of a joined peer; null when it has not joined (or has left).
  const framework::network::ClientInformation* findJoined(PeerId peer) const;
  framework::messages::OtherClientsPositionData getPositions() const;

 private:
  struct Joined {
    framework::network::ClientInformation record;
    framework::Vector4d position;
    bool hasPosition = false;
  };

  void join(PeerId peer, framework::Coder& payload, std::uint32_t payloadLength);
  void takePosition(PeerId peer, Joined& joined, framework::Coder& payload, std::uint32_t payloadLength);
  void leave(PeerId peer);
  void forget(PeerId peer, const char* why);

  PeerLinks& m_Links;
  AvatarMaker m_MakeAvatar;
  std::map<PeerId, Joined> m_Joined;
  // Connections that joined once (and may not join again), joined or left.
  std::set<PeerId> m_HaveJoined;
  std::int32_t m_NextClientId = 1;
  bool m_Moved = false;
  std::uint64_t m_RefusedCount = 0;
  RateLimitedLog m_NotJoinedLog{5.0};
  RateLimitedLog m_RefusedLog{5.0};
  RateLimitedLog m_UnknownLog{5.0, RateLimitedLog::Level::Debug};
  RateLimitedLog m_FullLog{5.0};
  RateLimitedLog m_PlayerLog{kPlayerLines, kPlayerLineWindow, RateLimitedLog::Level::Info};
};

}  // namespace grelk
