#pragma once
// What the LAN game's TCP server tells the game about itself (185): it has
// started listening, at this endpoint and port. A local notice on the
// Processing's dispatcher; it never goes on the wire.
#include <cstdint>

#include <boost/asio/ip/tcp.hpp>

#include "framework/messages/Message.h"

namespace framework::network {

class TCPServerIsListeningMessage : public messages::Message<185, messages::kWorldMessage> {
 public:
  TCPServerIsListeningMessage() = default;
  TCPServerIsListeningMessage(const boost::asio::ip::tcp::endpoint& endpoint, std::uint16_t port)
      : m_Endpoint(endpoint), m_Port(port) {}

  const boost::asio::ip::tcp::endpoint& getEndpoint() const { return m_Endpoint; }
  std::uint16_t getPort() const { return m_Port; }

 private:
  boost::asio::ip::tcp::endpoint m_Endpoint;
  std::uint16_t m_Port = 0;
};

}  // namespace framework::network
