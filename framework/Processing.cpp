/*
 * Builds the concrete processing and keeps one shared handle to it under a mutex, so it lives at
 * least until create() replaces that handle or releaseCreated() drops it.
 */
#include "framework/Processing.h"

#include <mutex>

#include "framework/Processing_Impl.h"

namespace framework {

namespace {
struct CreatedHandle {
  std::mutex mutex;
  std::shared_ptr<Processing> handle;

  static CreatedHandle& get() {
    static CreatedHandle created;
    return created;
  }
};
}  // namespace

Processing::Processing() : m_Dispatcher(std::make_shared<MessageDispatcher>()) {}

Processing::~Processing() = default;

std::shared_ptr<Processing> Processing::create() {
  std::shared_ptr<Processing> fresh = std::make_shared<Processing_Impl>();
  // Must follow construction, since no shared handle exists inside the constructor; it is stored
  // weakly, so the processing does not keep itself alive.
  fresh->setSelf(fresh);
  std::shared_ptr<Processing> previous;  // released outside the lock
  {
    CreatedHandle& created = CreatedHandle::get();
    std::lock_guard<std::mutex> lock(created.mutex);
    previous = std::move(created.handle);
    created.handle = fresh;
  }
  return fresh;
}

void Processing::releaseCreated() {
  // Declared before the lock, so destroyed after the unlock: a last release joins the worker,
  // which would otherwise happen with the mutex held.
  std::shared_ptr<Processing> previous;
  CreatedHandle& created = CreatedHandle::get();
  std::lock_guard<std::mutex> lock(created.mutex);
  previous = std::move(created.handle);
}

}  // namespace framework
