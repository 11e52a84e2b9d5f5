/*
 * Supplies the multicast group and datagram for LAN announcements, and judges the address a
 * datagram came from: whether it is this machine's own, and under which address its game can be
 * reached. The functions keep no state between calls except the group address, which is parsed
 * once on first use.
 */
#include "framework/sockets/LanGroup.h"

#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstring>

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/address_v6.hpp>

#include "framework/data/Buffer.h"

namespace framework::network {

const boost::asio::ip::address& lanGroupAddress() {
  static const boost::asio::ip::address group = boost::asio::ip::make_address("239.255.138.168");
  return group;
}

std::shared_ptr<data::Buffer> makeAnnouncement() { return std::make_shared<data::Buffer>(kAnnouncementLength); }

boost::asio::ip::address reachableAddressOf(const boost::asio::ip::address& sender) {
  if (!sender.is_unspecified()) return sender;
  if (sender.is_v6()) return boost::asio::ip::address_v6::loopback();
  return boost::asio::ip::address_v4::loopback();
}

bool isAddressOfThisMachine(const boost::asio::ip::address& address) {
  // A datagram that left by the loopback may carry no source address.
  if (address.is_loopback() || address.is_unspecified()) return true;
  ifaddrs* interfaces = nullptr;
  // When the interfaces cannot be listed, the address counts as another machine's.
  if (::getifaddrs(&interfaces) != 0) return false;
  bool found = false;
  for (const ifaddrs* entry = interfaces; entry != nullptr && !found; entry = entry->ifa_next) {
    // getifaddrs also lists interfaces that have no address.
    if (entry->ifa_addr == nullptr) continue;
    if (entry->ifa_addr->sa_family == AF_INET && address.is_v4()) {
      sockaddr_in ipv4{};
      // Copied out rather than cast, which avoids alignment and aliasing trouble. The address
      // bytes are in network order, just as bytes_type expects them.
      std::memcpy(&ipv4, entry->ifa_addr, sizeof ipv4);
      boost::asio::ip::address_v4::bytes_type bytes{};
      std::memcpy(bytes.data(), &ipv4.sin_addr, bytes.size());
      found = boost::asio::ip::address_v4(bytes) == address.to_v4();
    } else if (entry->ifa_addr->sa_family == AF_INET6 && address.is_v6()) {
      sockaddr_in6 ipv6{};
      std::memcpy(&ipv6, entry->ifa_addr, sizeof ipv6);
      boost::asio::ip::address_v6::bytes_type bytes{};
      std::memcpy(bytes.data(), &ipv6.sin6_addr, bytes.size());
      found = boost::asio::ip::address_v6(bytes) == address.to_v6();
    }
  }
  ::freeifaddrs(interfaces);
  return found;
}

}  // namespace framework::network
