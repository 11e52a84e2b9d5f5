#include "game/world/GridWait.h"

#include <future>
#include <memory>

#include "framework/platform/Logging.h"
#include "framework/Worker.h"

namespace grelk {

bool runOnWorkerAndWait(framework::Worker& worker, const std::function<void()>& call,
                        std::chrono::milliseconds timeout, const char* what) {
  if (worker.isCurrentThread()) {
    call();
    return true;
  }
  if (worker.isStopped()) {
    GRELK_WARN("Chunk helper is stopped: " << what << " not run");
    return false;
  }
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  // A call dropped unrun releases the promise, which wakes the waiter with
  // a broken-promise error instead of leaving it to the time-out.
  worker.post([call, done] {
    call();
    done->set_value();
  });
  if (finished.wait_for(timeout) != std::future_status::ready) {
    GRELK_WARN("Gave up waiting for the chunk helper after " << timeout.count() << " ms: " << what);
    return false;
  }
  try {
    finished.get();
  } catch (const std::future_error&) {
    GRELK_WARN("Chunk helper dropped the call: " << what);
    return false;
  }
  return true;
}

}  // namespace grelk
