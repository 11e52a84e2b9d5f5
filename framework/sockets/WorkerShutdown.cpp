/*
 * Runs an owner's closing work once: an atomic exchange picks the one caller that does it, and the
 * worker's state decides on which thread.
 */
#include "framework/sockets/WorkerShutdown.h"

#include "framework/Worker.h"

namespace framework::network {

void closeOnWorkerAndJoin(Worker& worker, std::atomic<bool>& closed, const std::function<void()>& closing) {
  if (closed.exchange(true)) {
    if (!worker.isCurrentThread()) worker.join();
    return;
  }
  if (worker.isCurrentThread()) {
    closing();
    worker.stop();
    return;
  }
  if (!worker.hasThread() || !worker.invokeAndWait(closing)) closing();
  worker.stopAndJoin();
}

}  // namespace framework::network
