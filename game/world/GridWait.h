#pragma once
// How long other threads wait for the chunk helper's worker. The World
// thread, the processing worker and the physics may all be waited on by the
// chunk helper in turn, so every wait across threads gives up after a while
// with a log line and a "not done" answer (Worker::runAndWait and
// Worker::callAndWait) instead of hanging.

namespace grelk {

// Default patience of the grid's waiting calls.
constexpr int kGridQueryTimeoutMs = 10000;    // a surface or chunk query
constexpr int kGridDropAllTimeoutMs = 60000;  // saving and dropping every chunk

}  // namespace grelk
