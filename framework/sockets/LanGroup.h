#pragma once
// Where LAN games announce themselves: UDP multicast to 239.255.138.168,
// port 48372 (an organisation-local group, so routers keep it in the LAN).
// The announcement is 10 zero bytes: it only says that a host is there.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <boost/asio/ip/address.hpp>

namespace framework::data {
class Buffer;
}

namespace framework::network {

constexpr std::uint16_t kLanPort = 48372;
constexpr std::size_t kAnnouncementLength = 10;

// 239.255.138.168.
const boost::asio::ip::address& lanGroupAddress();

// A new announcement datagram: 10 zero bytes.
std::shared_ptr<data::Buffer> makeAnnouncement();

// True when the address belongs to one of this machine's interfaces (or is
// a loopback or the unspecified address): a datagram from it was sent by a
// program here.
bool isAddressOfThisMachine(const boost::asio::ip::address& address);

// Where a game that announced itself from this address is reached: the
// address itself, or the loopback address for an unspecified one (a
// datagram that came by the loopback may carry no source address, and a
// game heard so runs on this machine).
boost::asio::ip::address reachableAddressOf(const boost::asio::ip::address& sender);

}  // namespace framework::network
