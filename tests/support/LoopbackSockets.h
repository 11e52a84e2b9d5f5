#pragma once
// Sockets for tests that talk over 127.0.0.1 and nowhere else: an acceptor
// on a port the system picks (so test programs running side by side never
// meet), and a pair of stream sockets already connected to each other.
#include <cstdint>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace testsupport {

// Listening on 127.0.0.1 at a free port; local_endpoint() tells which.
boost::asio::ip::tcp::acceptor openLoopbackAcceptor(boost::asio::io_context& context);

// A port on 127.0.0.1 that nothing listens on just now: for a host to open
// on, or for a client to find no game at.
std::uint16_t freeLoopbackPort();

// Two connected ends over 127.0.0.1: first the end that connected, second
// the end the acceptor took. Blocking sockets; both belong to `context`.
std::pair<boost::asio::ip::tcp::socket, boost::asio::ip::tcp::socket> connectedLoopbackPair(
    boost::asio::io_context& context);

}  // namespace testsupport
