#pragma once
// What the game asks of its network side: open the running game to the
// local network (183), listen for LAN games (184), join the LAN game heard
// (190), and what it answers (186, a local notice); and the messages that
// travel between the LAN host and its clients (171 to 178).
//
// Wire payloads (little-endian):
//   171 ConnectMessage, 172 DisconnectMessage   i32 client id, name (i32 length, bytes)
//   173 ServerTextMessage, 178 ChunksSentMessage  text (i32 length, bytes)
//   174 ClientIdMessage                          u32 client id
//   175 OtherClientsMessage                      the client list (OtherClientsList.h)
//   177 OtherClientsPositionsMessage             the position list (OtherClientsPositionData.h)
//   176 ChunkDataMessage                         a chunk for a client (grelk::ChunkData, game/network)
// A received name is at most 32 printable bytes, or the payload is refused.
#include <cstdint>
#include <string>
#include <utility>

#include "framework/data/Coder.h"
#include "framework/messages/Message.h"
#include "framework/messages/families/InfoMessage.h"
#include "framework/network/NetworkMessage_base.h"
#include "framework/network/OtherClientsList.h"
#include "framework/network/OtherClientsPositionData.h"
#include "framework/network/PayloadReading.h"

namespace grelk {
class ChunkData;
}

namespace framework::messages {

using OpenToLanMessage = Message<183, kWorldMessage>;
using ListenForLanGamesMessage = Message<184, kWorldMessage>;
using JoinLanGameMessage = Message<190, kWorldMessage>;

// What the network side has to tell the multiplayer window's status line:
// what became of opening the game to the local network (open on the port,
// the port taken by another program, no local network to play on), a LAN
// game heard at an address, and what became of joining one (no game heard
// yet, joining, joined, could not join, the joined game has ended). Never
// on the wire.
class LanStatusMessage : public Message<186, kApplicationMessage> {
 public:
  enum Status : std::int32_t {
    kNone = 0,
    kOpen = 1,
    kPortTaken = 2,
    kUnavailable = 3,
    kGameHeard = 4,
    kNoGameHeard = 5,
    kJoining = 6,
    kJoined = 7,
    kJoinFailed = 8,
    kJoinEnded = 9,
  };

  LanStatusMessage() = default;
  LanStatusMessage(Status status, std::int32_t port) : m_Status(status), m_Port(port) {}
  // A status about another game: its address and port.
  LanStatusMessage(Status status, std::int32_t port, std::string host)
      : m_Status(status), m_Port(port), m_Host(std::move(host)) {}

  Status getStatus() const { return m_Status; }
  std::int32_t getPort() const { return m_Port; }
  const std::string& getHost() const { return m_Host; }

 private:
  Status m_Status = kNone;
  std::int32_t m_Port = 0;
  std::string m_Host;
};

// A client's id and name, the payload of a join and of a leave.
struct ClientIdentity {
  // An id and an empty name.
  static constexpr std::uint32_t kMinimumPayloadSize = 8;

  std::int32_t clientId = 0;
  std::string name;

  void encode(Coder& coder) const {
    coder.put(clientId);
    coder.putString(name);
  }
  void decode(Coder& coder) {
    clientId = coder.read<std::int32_t>();
    name = network::readName(coder);
  }
};

// A client joins under its name (the client sends id 0); the host answers
// every joined client with the same message carrying the id it gave.
class ConnectMessage : public Message<171, kWorldMessage>, public network::NetworkMessage<ConnectMessage> {
 public:
  static constexpr std::uint32_t kMinimumPayloadSize = ClientIdentity::kMinimumPayloadSize;

  ConnectMessage() = default;
  explicit ConnectMessage(const std::string& name) { m_Identity.name = name; }
  explicit ConnectMessage(Coder& coder) { m_Identity.decode(coder); }
  ConnectMessage(const ConnectMessage&) = default;
  ConnectMessage& operator=(const ConnectMessage&) = default;

  std::int32_t getClientId() const { return m_Identity.clientId; }
  void setClientId(std::int32_t id) { m_Identity.clientId = id; }
  std::string getName() const { return m_Identity.name; }

  void encode(Coder& coder) const override { m_Identity.encode(coder); }

 private:
  ClientIdentity m_Identity;
};

// A client leaves the game.
class DisconnectMessage : public Message<172, kWorldMessage>, public network::NetworkMessage<DisconnectMessage> {
 public:
  static constexpr std::uint32_t kMinimumPayloadSize = ClientIdentity::kMinimumPayloadSize;

  DisconnectMessage() = default;
  DisconnectMessage(std::int32_t id, const std::string& name) {
    m_Identity.clientId = id;
    m_Identity.name = name;
  }
  explicit DisconnectMessage(Coder& coder) { m_Identity.decode(coder); }
  DisconnectMessage(const DisconnectMessage&) = default;
  DisconnectMessage& operator=(const DisconnectMessage&) = default;

  std::int32_t getClientId() const { return m_Identity.clientId; }
  std::string getName() const { return m_Identity.name; }

  void encode(Coder& coder) const override { m_Identity.encode(coder); }

 private:
  ClientIdentity m_Identity;
};

using ServerTextMessage = InfoMessage<173, std::string>;
using ClientIdMessage = InfoMessage<174, unsigned int>;
using OtherClientsMessage = InfoMessage<175, OtherClientsList>;
using OtherClientsPositionsMessage = InfoMessage<177, OtherClientsPositionData>;
using ChunksSentMessage = InfoMessage<178, std::string>;
// Complete where grelk::ChunkData is (game/network/ChunkData.h).
using ChunkDataMessage = InfoMessage<176, grelk::ChunkData>;

}  // namespace framework::messages
