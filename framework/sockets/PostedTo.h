#pragma once
// A handler for a socket signal that does its work elsewhere: the socket
// worker only posts a copy of the arguments to the given worker, whose
// queue runs the handler later. This is how the game hears of packets and
// ended connections: a socket worker never runs game code. The worker is
// held weakly and a post to a worker that has ended is dropped.
//
//   server->connectClosedHandler(postedTo(worldWorker, [weakWorld](const TcpConnection::Pointer& c) {...}));
#include <memory>

#include "framework/Worker.h"

namespace framework::network {

template <class Handler>
auto postedTo(const std::shared_ptr<Worker>& worker, Handler handler) {
  return [weakWorker = std::weak_ptr<Worker>(worker), handler](const auto&... args) {
    if (const std::shared_ptr<Worker> target = weakWorker.lock()) {
      target->post([handler, args...] { handler(args...); });
    }
  };
}

}  // namespace framework::network
