#include "support/LoopbackSockets.h"

#include <boost/asio/ip/address_v4.hpp>

namespace testsupport {

namespace asio = boost::asio;
using asio::ip::tcp;

tcp::acceptor openLoopbackAcceptor(asio::io_context& context) {
  tcp::acceptor acceptor(context);
  const tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
  acceptor.open(loopback.protocol());
  acceptor.bind(loopback);
  acceptor.listen();
  return acceptor;
}

std::uint16_t freeLoopbackPort() {
  asio::io_context context;
  return openLoopbackAcceptor(context).local_endpoint().port();
}

std::pair<tcp::socket, tcp::socket> connectedLoopbackPair(asio::io_context& context) {
  tcp::acceptor acceptor = openLoopbackAcceptor(context);
  tcp::socket connecting(context);
  // The kernel completes the connection into the acceptor's backlog, so one
  // thread may connect first and accept afterwards.
  connecting.connect(acceptor.local_endpoint());
  tcp::socket accepted(context);
  acceptor.accept(accepted);
  return {std::move(connecting), std::move(accepted)};
}

}  // namespace testsupport
