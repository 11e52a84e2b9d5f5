/*
 * Runs the host's table of players: onPacket lets a peer in through join, and after that routes
 * its positions and its leave to the matching record. A leave and a closed connection both end in
 * forget, which drops the record and tells the rest. m_Joined holds the current players, while
 * m_HaveJoined also remembers peers that left until their connection is reported closed. Arriving
 * positions are not relayed at once; they set m_Moved, and sendPositionsIfMoved later sends all of
 * them in one message.
 */
#include "game/network/LanHostPeers.h"

#include <limits>
#include <string>
#include <utility>

#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/network/DecodePayload.h"
#include "framework/network/PayloadLimits.h"
#include "framework/platform/Logging.h"

namespace grelk {

namespace msg = framework::messages;
using framework::network::decodePayload;

LanHostPeers::LanHostPeers(PeerLinks& links, AvatarMaker makeAvatar)
    : m_Links(links), m_MakeAvatar(std::move(makeAvatar)) {}

LanHostPeers::~LanHostPeers() { clear(); }

// Sends no notices and closes no links. m_NextClientId keeps counting, so ids given earlier are
// not handed out again.
void LanHostPeers::clear() {
  for (auto& [peer, joined] : m_Joined) removeAvatar(joined.record.getAvatar());
  m_Joined.clear();
  m_HaveJoined.clear();
}

void LanHostPeers::onPacket(PeerId peer, std::uint16_t id, framework::Coder& payload, std::uint32_t payloadLength) {
  if (id == msg::ConnectMessage::id) {
    join(peer, payload, payloadLength);
    return;
  }
  const auto joined = m_Joined.find(peer);
  if (joined == m_Joined.end()) {
    ++m_RefusedCount;
    m_NotJoinedLog.write("Ignored network message " + std::to_string(id) + " from a peer that has not joined");
    return;
  }
  if (id == msg::PositionMessage::id) {
    takePosition(peer, joined->second, payload, payloadLength);
  } else if (id == msg::DisconnectMessage::id) {
    leave(peer);
  } else {
    ++m_RefusedCount;
    m_UnknownLog.write("Unknown message type: " + std::to_string(id));
  }
}

void LanHostPeers::join(PeerId peer, framework::Coder& payload, std::uint32_t payloadLength) {
  if (m_HaveJoined.count(peer) != 0) {
    ++m_RefusedCount;
    m_NotJoinedLog.write("Ignored a second join from one connection");
    return;
  }
  std::string refusal;
  // A join that fails to decode leaves no mark in m_HaveJoined, so the peer may try again on the
  // same connection.
  const auto message = decodePayload<msg::ConnectMessage>(payload, payloadLength, &refusal);
  if (!message) {
    ++m_RefusedCount;
    m_RefusedLog.write(refusal);
    return;
  }
  // The second test stops the id counter before it could overflow; the largest id handed out is
  // 2147483646.
  if (m_Joined.size() >= kMaxPlayers || m_NextClientId == std::numeric_limits<std::int32_t>::max()) {
    ++m_RefusedCount;
    m_FullLog.write("Refused a join: the LAN game holds " + std::to_string(m_Joined.size()) + " players already");
    m_Links.close(peer);
    return;
  }
  m_HaveJoined.insert(peer);
  const std::int32_t clientId = m_NextClientId++;
  // The id goes first: the client needs it to recognise its own join below and not list itself.
  m_Links.send(peer, msg::ClientIdMessage(static_cast<unsigned int>(clientId)));

  msg::OtherClientsList others;
  // Built before the newcomer gets its record, so it is not in its own list. If the first two
  // players are still in, the third gets id 3, a list of 1 and 2, and then the join of 3, which
  // all three receive.
  for (const auto& [otherPeer, other] : m_Joined) others.add(other.record.getId(), other.record.getName());
  if (!others.getEntries().empty()) m_Links.send(peer, msg::OtherClientsMessage(others));

  Joined& joined = m_Joined[peer];
  joined.record = framework::network::ClientInformation(clientId, message->getName());
  msg::ConnectMessage announcement(message->getName());
  announcement.setClientId(clientId);
  for (const auto& [everyone, record] : m_Joined) m_Links.send(everyone, announcement);
  m_Links.send(peer, msg::ChunksSentMessage(kAllChunksSent));
  m_PlayerLog.write("Player " + std::to_string(clientId) + " \"" + message->getName() + "\" joined the LAN game");
}

void LanHostPeers::takePosition(PeerId, Joined& joined, framework::Coder& payload, std::uint32_t payloadLength) {
  std::string refusal;
  const auto message = decodePayload<msg::PositionMessage>(payload, payloadLength, &refusal);
  if (!message) {
    ++m_RefusedCount;
    m_RefusedLog.write(refusal);
    return;
  }
  const framework::Vector4d position = message->getVector();
  if (!framework::network::isAcceptablePosition(position)) {
    ++m_RefusedCount;
    m_RefusedLog.write("Refused network message 136: a position that is not finite or lies far out");
    return;
  }
  joined.position = position;
  joined.hasPosition = true;
  m_Moved = true;
  if (const std::shared_ptr<framework::Entity>& avatar = joined.record.getAvatar()) {
    moveAvatar(*avatar, position);
  } else if (m_MakeAvatar) {
    // The first position: the avatar is made there and needs no move.
    joined.record.setAvatar(m_MakeAvatar(position), nullptr);
  }
}

void LanHostPeers::leave(PeerId peer) {
  // When the close is reported, onClosed finds no record left and only clears the mark in
  // m_HaveJoined.
  forget(peer, "left");
  // A leave ends the connection: it may not join again.
  m_Links.close(peer);
}

void LanHostPeers::onClosed(PeerId peer) {
  forget(peer, "closed its connection");
  // Peer ids may be reused by a later connection, which must be free to join.
  m_HaveJoined.erase(peer);
}

void LanHostPeers::forget(PeerId peer, const char* why) {
  const auto joined = m_Joined.find(peer);
  if (joined == m_Joined.end()) return;
  // A copy, because erasing the entry destroys the record that the log line and the notice still
  // need.
  const framework::network::ClientInformation record = joined->second.record;
  removeAvatar(record.getAvatar());
  m_Joined.erase(joined);
  m_PlayerLog.write("Player " + std::to_string(record.getId()) + " \"" + record.getName() + "\" " + why);
  const msg::DisconnectMessage notice(record.getId(), record.getName());
  for (const auto& [other, rest] : m_Joined) m_Links.send(other, notice);
  // Makes the next positions message go out without the leaver.
  m_Moved = true;
}

void LanHostPeers::sendPositionsIfMoved() {
  if (!m_Moved) return;
  m_Moved = false;
  const msg::OtherClientsPositionsMessage positions(getPositions());
  for (const auto& [peer, joined] : m_Joined) m_Links.send(peer, positions);
}

const framework::network::ClientInformation* LanHostPeers::findJoined(PeerId peer) const {
  const auto joined = m_Joined.find(peer);
  return joined == m_Joined.end() ? nullptr : &joined->second.record;
}

framework::messages::OtherClientsPositionData LanHostPeers::getPositions() const {
  framework::messages::OtherClientsPositionData positions;
  for (const auto& [peer, joined] : m_Joined) {
    // A player that joined but has sent no position yet is left out rather than shown at a default
    // place.
    if (joined.hasPosition) positions.add(joined.record.getId(), joined.position);
  }
  return positions;
}

}  // namespace grelk
