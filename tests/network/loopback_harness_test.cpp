// The network tests' own harness: stream sockets over 127.0.0.1, and a
// network namespace of the test's own in which multicast goes round the
// loopback and nowhere else.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/multicast.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "support/LoopbackSockets.h"
#include "support/NetworkNamespace.h"
#include "support/WaitFor.h"

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;

// Blocks until exactly size bytes are there. A stream that ends sooner makes asio::read throw, so
// the caller never gets a shorter text.
std::string readExactly(tcp::socket& socket, std::size_t size) {
  std::string text(size, '\0');
  asio::read(socket, asio::buffer(text));
  return text;
}

TEST(LoopbackSockets, TheAcceptorListensOnLoopbackAtAPortOfItsOwn) {
  asio::io_context context;
  tcp::acceptor first = testsupport::openLoopbackAcceptor(context);
  tcp::acceptor second = testsupport::openLoopbackAcceptor(context);
  EXPECT_EQ(first.local_endpoint().address(), asio::ip::address_v4::loopback());
  EXPECT_NE(first.local_endpoint().port(), 0);
  // Both acceptors are still open here, so the system cannot have handed the first one's port out
  // again.
  EXPECT_NE(first.local_endpoint().port(), second.local_endpoint().port());
}

TEST(LoopbackSockets, ThePairCarriesBytesBothWaysOverLoopback) {
  asio::io_context context;
  auto [client, server] = testsupport::connectedLoopbackPair(context);
  EXPECT_EQ(client.remote_endpoint(), server.local_endpoint());
  EXPECT_EQ(server.remote_endpoint().address(), asio::ip::address_v4::loopback());

  asio::write(client, asio::buffer(std::string("to the host")));
  EXPECT_EQ(readExactly(server, 11), "to the host");
  asio::write(server, asio::buffer(std::string("to the peer")));
  EXPECT_EQ(readExactly(client, 11), "to the peer");

  // Both texts were read in full above, so the end of the stream is the next thing the server can
  // see.
  client.close();
  std::array<char, 1> byte{};
  boost::system::error_code ended;
  // The overload with an error code reports the end instead of throwing. The buffer needs its one
  // byte: a read into an empty buffer returns at once and sees no end.
  server.read_some(asio::buffer(byte), ended);
  EXPECT_EQ(ended, asio::error::eof) << "the accepted end does not see the other end close";
}

// The group of the test, one of the organisation-local ones; the datagram
// never leaves the namespace whatever the group.
const asio::ip::address_v4 kTestGroup = asio::ip::make_address_v4("239.255.42.99");

TEST(NetworkNamespace, AMulticastDatagramGoesRoundTheNamespacesLoopback) {
  testsupport::runInOwnNetworkNamespace([] {
    const auto loopback = asio::ip::address_v4::loopback();
    asio::io_context context;

    udp::socket listener(context, udp::v4());
    // Has to be set before bind, which is where it takes effect.
    listener.set_option(udp::socket::reuse_address(true));
    listener.bind(udp::endpoint(asio::ip::address_v4::any(), 0));
    listener.set_option(asio::ip::multicast::join_group(kTestGroup, loopback));

    udp::socket announcer(context, udp::v4());
    // Without this the routing table would choose the interface, and the group was joined on the
    // loopback only.
    announcer.set_option(asio::ip::multicast::outbound_interface(loopback));
    announcer.set_option(asio::ip::multicast::enable_loopback(true));
    announcer.set_option(asio::ip::multicast::hops(1));
    const std::string sent = "a host is here";
    announcer.send_to(asio::buffer(sent), udp::endpoint(kTestGroup, listener.local_endpoint().port()));

    // Waiting first keeps receive_from from blocking for good when no datagram comes.
    ASSERT_TRUE(testsupport::waitFor([&] { return listener.available() > 0; }))
        << "the datagram sent to the group never came round the loopback";
    std::array<char, 64> received{};
    udp::endpoint from;
    const std::size_t size = listener.receive_from(asio::buffer(received), from);
    EXPECT_EQ(std::string(received.data(), size), sent);
    EXPECT_EQ(from.address(), loopback);
  });
}

}  // namespace
