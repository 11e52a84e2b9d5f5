/*
 * Runs each stage by handing a pointer to its fire method to one helper, which passes it to the
 * worker, waits, and logs a stage that could not run. Whether the worker is the container's own is
 * settled at construction, and runInit starts only such a worker, so it must come before the other
 * stages.
 */
#include "framework/Container.h"

#include "framework/platform/Logging.h"

namespace grelk {

Container::Container(const std::string& containerName, const std::shared_ptr<framework::Worker>& given)
    : worker(given ? given : std::make_shared<framework::Worker>(containerName)),
      name(containerName),
      ownsWorker(!given) {}

Container::Container(const std::string& containerName, framework::ThreadRole role)
    : worker(std::make_shared<framework::Worker>(role)), name(containerName), ownsWorker(true) {}

Container::~Container() = default;

bool Container::fireOnWorker(void (Container::*fire)()) {
  // Capturing the bare this relies on the wait: the caller's container must live until the stage
  // has run.
  const bool ran = worker->invokeAndWait([this, fire] { (this->*fire)(); });
  if (!ran) GRELK_ERROR("Container " << name << ": a stage could not run on worker " << worker->getName());
  return ran;
}

bool Container::runInit() {
  if (ownsWorker) worker->start();  // once: start does nothing while running
  return fireOnWorker(&Container::fireInit);
}

bool Container::runStart() { return fireOnWorker(&Container::fireStart); }

bool Container::runStop() {
  disconnectAll();
  return fireOnWorker(&Container::fireStop);
}

bool Container::runDestroy() { return fireOnWorker(&Container::fireDestroy); }

void Container::keepConnection(const boost::signals2::connection& connection) {
  std::lock_guard<std::mutex> lock(connectionsLock);
  connections.push_back(connection);
}

void Container::disconnectAll() {
  std::list<boost::signals2::connection> cut;
  {
    std::lock_guard<std::mutex> lock(connectionsLock);
    cut.swap(connections);
  }
  // Disconnected outside the lock, so clean-up set off by a released handler may take it again.
  for (auto& connection : cut) connection.disconnect();
}

}  // namespace grelk
