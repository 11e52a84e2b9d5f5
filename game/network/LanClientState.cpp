/*
 * Turns each packet from the host into changes of the player table or calls to the terrain sinks.
 * onPacket picks the message type by id, decodes lets only a well-formed payload through, and the
 * handlers then check ids, positions and radii before acting. Players enter the table through a
 * join or the list of earlier players, and gain an avatar only when a first position arrives. The
 * host's id message has to come before the joins, because our own id is what keeps us out of the
 * table.
 */
#include "game/network/LanClientState.h"

#include <limits>
#include <string>
#include <utility>

#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/network/DecodePayload.h"
#include "framework/network/PayloadLimits.h"
#include "framework/platform/Logging.h"

namespace grelk {

namespace msg = framework::messages;

LanClientState::LanClientState(AvatarMaker makeAvatar) : m_MakeAvatar(std::move(makeAvatar)) {}

LanClientState::~LanClientState() { clear(); }

// Avatars are removed first, while the records still hold them. The sinks and the avatar maker
// stay set.
void LanClientState::clear() {
  for (auto& [id, player] : m_Players) removeAvatar(player.getAvatar());
  m_Players.clear();
  m_OwnId = 0;
  m_AllChunks.store(false);
}

// Writes to out only on success. On failure the reason is already logged, so callers simply
// return.
template <class M>
bool LanClientState::decodes(framework::Coder& payload, std::uint32_t payloadLength, M& out) {
  std::string refusal;
  auto message = framework::network::decodePayload<M>(payload, payloadLength, &refusal);
  if (!message) {
    m_RefusedLog.write(refusal);
    return false;
  }
  out = std::move(*message);
  return true;
}

void LanClientState::onPacket(std::uint16_t id, framework::Coder& payload, std::uint32_t payloadLength) {
  switch (id) {
    case msg::ClientIdMessage::id: {
      msg::ClientIdMessage message;
      if (!decodes(payload, payloadLength, message)) return;
      // Zero stands for no id yet, and the value is unsigned: 2147483648 would turn negative in
      // the cast below, so the limit is 2147483647.
      if (message.getValue() == 0 || message.getValue() > std::numeric_limits<std::int32_t>::max()) {
        m_RefusedLog.write("Refused network message 174: no client id " + std::to_string(message.getValue()));
        return;
      }
      m_OwnId = static_cast<std::int32_t>(message.getValue());
      GRELK_INFO("The LAN host gave us the id " << m_OwnId);
      return;
    }
    case msg::ConnectMessage::id: {
      msg::ConnectMessage message;
      // The host also sends us our own join; addPlayer drops it because the id matches m_OwnId.
      if (decodes(payload, payloadLength, message)) addPlayer(message.getClientId(), message.getName());
      return;
    }
    case msg::DisconnectMessage::id: {
      msg::DisconnectMessage message;
      if (decodes(payload, payloadLength, message)) removePlayer(message.getClientId());
      return;
    }
    case msg::OtherClientsMessage::id: {
      msg::OtherClientsMessage message;
      if (!decodes(payload, payloadLength, message)) return;
      for (const auto& entry : message.getValue().getEntries()) addPlayer(entry.id, entry.name);
      return;
    }
    case msg::OtherClientsPositionsMessage::id:
      takePositions(payload, payloadLength);
      return;
    case ChunkDataMessage::id:
      takeChunk(payload, payloadLength);
      return;
    case msg::ChunksSentMessage::id: {
      msg::ChunksSentMessage message;
      if (!decodes(payload, payloadLength, message)) return;
      m_AllChunks.store(true);
      GRELK_INFO("The LAN host says: " << framework::network::toAcceptableName(message.getValue()));
      return;
    }
    case msg::DigCraterMessage::id:
      takeCrater(payload, payloadLength);
      return;
    case msg::PositionMessage::id: {
      // Decoded only so that a malformed payload gets logged; the value goes unused.
      msg::PositionMessage message;
      decodes(payload, payloadLength, message);
      return;
    }
    case msg::ServerTextMessage::id: {
      msg::ServerTextMessage message;
      decodes(payload, payloadLength, message);
      return;
    }
    default:
      m_UnknownLog.write("Unknown message id " + std::to_string(id));
      return;
  }
}

void LanClientState::addPlayer(std::int32_t id, const std::string& name) {
  // A repeated id keeps its first record, with the name and avatar it already has.
  if (id <= 0 || id == m_OwnId || m_Players.count(id) != 0) return;
  if (m_Players.size() >= kMaxPlayers) {
    m_RefusedLog.write("Ignored a player of the LAN game: " + std::to_string(kMaxPlayers) + " are known already");
    return;
  }
  m_Players.emplace(id, framework::network::ClientInformation(id, name));
}

void LanClientState::removePlayer(std::int32_t id) {
  const auto player = m_Players.find(id);
  if (player == m_Players.end()) return;
  removeAvatar(player->second.getAvatar());
  m_Players.erase(player);
}

void LanClientState::takePositions(framework::Coder& payload, std::uint32_t payloadLength) {
  msg::OtherClientsPositionsMessage message;
  if (!decodes(payload, payloadLength, message)) return;
  for (const auto& entry : message.getValue().getEntries()) {
    // The host's list holds our own position too, which must not get an avatar.
    if (entry.id == m_OwnId) continue;
    const auto player = m_Players.find(entry.id);
    if (player == m_Players.end()) continue;  // never named by the host
    // The first position makes the avatar in place; later ones move it. With an empty maker the
    // player stays known but unseen.
    if (const std::shared_ptr<framework::Entity>& avatar = player->second.getAvatar()) {
      moveAvatar(*avatar, entry.position);
    } else if (m_MakeAvatar) {
      player->second.setAvatar(m_MakeAvatar(entry.position), nullptr);
    }
  }
}

void LanClientState::takeChunk(framework::Coder& payload, std::uint32_t payloadLength) {
  ChunkDataMessage message;
  if (!decodes(payload, payloadLength, message)) return;
  // Only kind 2 carries samples; any other kind has no densities to apply.
  if (message.getValue().hasSamples() && m_ChunkSink) m_ChunkSink(message.getValue());
}

void LanClientState::takeCrater(framework::Coder& payload, std::uint32_t payloadLength) {
  msg::DigCraterMessage message;
  if (!decodes(payload, payloadLength, message)) return;
  // Both checks come before the radius is cast to int, so the sink gets only a centre and a radius
  // within the limits.
  if (!framework::network::isAcceptablePosition(message.getVector()) ||
      !framework::network::isAcceptableCraterRadius(message.getFactor())) {
    m_RefusedLog.write("Refused network message 179: a crater that is not finite, lies far out or is out of size");
    return;
  }
  if (m_CraterSink) m_CraterSink(message.getVector(), static_cast<int>(message.getFactor()));
}

const framework::network::ClientInformation* LanClientState::findPlayer(std::int32_t id) const {
  const auto player = m_Players.find(id);
  return player == m_Players.end() ? nullptr : &player->second;
}

}  // namespace grelk
