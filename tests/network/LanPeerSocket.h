#pragma once
// A LAN peer made of a plain blocking socket on 127.0.0.1, for tests of the
// host: it writes frames as a game would (or any bytes at all), reads the
// host's bytes exactly, and cuts them into packets with the game's own
// frame reader. Reads wait at most a minute, so a host that never answers
// fails the test instead of hanging it.
#include <sys/socket.h>
#include <sys/time.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "framework/data/Buffer.h"
#include "framework/data/Packet.h"
#include "framework/network/NetworkMessage_base.h"
#include "framework/network/Packetizer.h"

namespace nettest {

using Bytes = std::vector<std::uint8_t>;

struct Received {
  int id;
  Bytes payload;
};

inline Bytes frameOf(const framework::network::NetworkMessage_base& message) {
  const auto frame = framework::network::Packetizer::packetize(message);
  return frame ? frame->bytes() : Bytes();
}

class LanPeerSocket {
 public:
  explicit LanPeerSocket(std::uint16_t port) : m_Socket(m_Context) {
    m_Socket.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), port));
    timeval patience{60, 0};
    setsockopt(m_Socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    m_Reader.setPacketCallback([this](const std::shared_ptr<framework::data::Packet>& packet,
                                      const framework::network::Packetizer::Source&) {
      const Bytes& all = packet->getBuffer()->bytes();
      m_Packets.push_back({packet->getId(), Bytes(all.begin(), all.end() - 8)});
    });
  }

  void send(const framework::network::NetworkMessage_base& message) { write(frameOf(message)); }
  void write(const Bytes& bytes) { boost::asio::write(m_Socket, boost::asio::buffer(bytes)); }

  // Exactly n bytes; empty when the host closed or nothing came in time.
  Bytes readExactly(std::size_t n) {
    Bytes bytes(n);
    boost::system::error_code error;
    boost::asio::read(m_Socket, boost::asio::buffer(bytes), error);
    return error ? Bytes() : bytes;
  }
  // The next packet; nothing when the host closed or nothing came in time.
  std::optional<Received> next() {
    while (m_Packets.empty()) {
      std::uint8_t chunk[4096];
      boost::system::error_code error;
      const std::size_t n = m_Socket.read_some(boost::asio::buffer(chunk), error);
      if (error) return std::nullopt;
      m_Reader.process(chunk, n, nullptr);
    }
    Received packet = m_Packets.front();
    m_Packets.pop_front();
    return packet;
  }
  // True when the host has closed this connection (what it sent before is
  // read and dropped).
  bool closedByHost() {
    std::uint8_t chunk[4096];
    for (;;) {
      boost::system::error_code error;
      m_Socket.read_some(boost::asio::buffer(chunk), error);
      if (error == boost::asio::error::eof || error == boost::asio::error::connection_reset) return true;
      if (error) return false;
    }
  }
  void close() {
    boost::system::error_code ignored;
    m_Socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    m_Socket.close(ignored);
  }

 private:
  boost::asio::io_context m_Context;
  boost::asio::ip::tcp::socket m_Socket;
  framework::network::Packetizer m_Reader;
  std::deque<Received> m_Packets;
};

}  // namespace nettest
