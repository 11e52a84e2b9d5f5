#pragma once
// How every socket owner of this folder ends, once (a later call only waits
// for the worker to end): its closing work runs on its socket worker (the
// only thread that touches its sockets), then the worker is stopped and
// joined, so that nothing it uses is released while it runs.
// Called on the worker itself (the owner let go inside a completion) the
// work runs at once and the worker is only stopped: it cannot join itself.
// A worker without a thread (never started, or ended) has nobody to race
// with: the work runs on the calling thread.
//
// And how they emit signals from a completion: a handler that throws is a
// fault of its owner, logged "[error] ", and never ends the socket worker.
#include <atomic>
#include <exception>
#include <functional>
#include <utility>

#include "framework/platform/Logging.h"

namespace framework {
class Worker;
}

namespace framework::network {

void closeOnWorkerAndJoin(Worker& worker, std::atomic<bool>& closed, const std::function<void()>& closing);

template <class Signal, class... Args>
void emitCatching(const char* what, Signal& signal, Args&&... args) {
  try {
    signal(std::forward<Args>(args)...);
  } catch (const std::exception& thrown) {
    GRELK_ERROR("A handler of " << what << " failed: " << thrown.what());
  }
}

}  // namespace framework::network
