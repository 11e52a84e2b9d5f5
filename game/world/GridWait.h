#pragma once
// Waiting for the chunk helper's worker without ever hanging: the World
// thread, the processing worker and the physics may all be waited on by the
// chunk helper in turn, so every wait across threads gives up after a while
// with a log line and a "not done" answer.
#include <chrono>
#include <functional>

namespace framework {
class Worker;
}

namespace grelk {

// Default patience of the grid's waiting calls.
constexpr int kGridQueryTimeoutMs = 10000;    // a surface or chunk query
constexpr int kGridDropAllTimeoutMs = 60000;  // saving and dropping every chunk

// Runs the call on the worker: at once when the caller already is the
// worker's thread, else posted while the caller waits at most `timeout`.
// False, with a "[warn ] " line naming `what`, when the worker is stopped,
// the time ran out or the call was dropped unrun. The call may still run
// after a time-out, so it must own (share) everything it touches.
bool runOnWorkerAndWait(framework::Worker& worker, const std::function<void()>& call,
                        std::chrono::milliseconds timeout, const char* what);

}  // namespace grelk
