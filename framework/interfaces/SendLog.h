#pragma once
// The statistics and crash-report uploader as the framework sees it. The
// game application registers its real uploader here at start-up; until then
// (and in tests) nothing is uploaded.
//
// A worker that crashes makes one through makeSendLog(), calls
// sendStatistics(true) and releases it; the uploader's destructor waits until
// the queued upload has run (or failed).
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace framework {

class SendLog {
 public:
  virtual ~SendLog() = default;
  // Reads the tail of the log and posts the upload; crashed marks a crash.
  virtual void sendStatistics(bool crashed) = 0;
};

using SendLogFactory = std::function<std::unique_ptr<SendLog>()>;

namespace detail {
struct SendLogRegistry {
  std::mutex mutex;
  SendLogFactory factory;
  static SendLogRegistry& get() {
    static SendLogRegistry registry;
    return registry;
  }
};
}  // namespace detail

// Registers (or, with an empty factory, removes) the uploader factory.
inline void setSendLogFactory(SendLogFactory factory) {
  auto& registry = detail::SendLogRegistry::get();
  std::lock_guard<std::mutex> lock(registry.mutex);
  registry.factory = std::move(factory);
}

// A new uploader, or null when none is registered.
inline std::unique_ptr<SendLog> makeSendLog() {
  SendLogFactory factory;
  {
    auto& registry = detail::SendLogRegistry::get();
    std::lock_guard<std::mutex> lock(registry.mutex);
    factory = registry.factory;
  }
  return factory ? factory() : nullptr;
}

}  // namespace framework
