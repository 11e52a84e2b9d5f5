#pragma once
// The render-thread call: any thread runs a piece of engine work on the
// render thread (the render worker's thread) and gets its result back.
//
//   - on the render thread itself the call runs at once, nothing is queued;
//   - from any other thread it is queued on the render worker and the caller
//     waits until it has run;
//   - when the render worker is stopped (or missing) the call is not run and
//     the fallback answer comes back at once, so no caller hangs on a worker
//     that will never run it. A call queued before the stop still runs while
//     the worker drains its queue, and its caller gets the real answer.
//
// The call and its result live in shared state, never on the caller's
// stack, so nothing dangles whichever way the wait ends.
#include <memory>
#include <utility>

#include "framework/Worker.h"

namespace framework::irrlicht {

template <class R, class Call>
R invokeOnRenderThread(const std::shared_ptr<framework::Worker>& renderWorker, Call call, R fallback = R()) {
  if (!renderWorker) return fallback;
  if (renderWorker->isCurrentThread()) return call();
  auto result = std::make_shared<R>(fallback);
  const bool ran = renderWorker->invokeAndWait([result, call]() mutable { *result = call(); });
  return ran ? *result : fallback;
}

// The same for work without a result; false when it was not run.
template <class Call>
bool invokeOnRenderThreadAndWait(const std::shared_ptr<framework::Worker>& renderWorker, Call call) {
  if (!renderWorker) return false;
  if (renderWorker->isCurrentThread()) {
    call();
    return true;
  }
  return renderWorker->invokeAndWait([call]() mutable { call(); });
}

// Queues engine work without waiting: at once on the render thread, queued
// from elsewhere. Work handed to a stopped worker is dropped.
template <class Call>
void runOnRenderThread(const std::shared_ptr<framework::Worker>& renderWorker, Call call) {
  if (!renderWorker) return;
  if (renderWorker->isCurrentThread()) {
    call();
    return;
  }
  if (renderWorker->isStopped()) return;
  renderWorker->post([call]() mutable { call(); });
}

}  // namespace framework::irrlicht
