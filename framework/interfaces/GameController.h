#pragma once
// The game controller as the Processing sees it: polled once per entity
// frame on "ProcessingWorker"; a poll sends the pads' messages through the
// Processing it was made for. The input subsystem registers the factory that
// makes the real controller; with none registered the Processing has no
// controller and polls nothing.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace framework {
class Processing;
}

namespace framework::input {

class GameController {
 public:
  virtual ~GameController() = default;
  virtual void poll() = 0;
};

using GameControllerFactory =
    std::function<std::shared_ptr<GameController>(const std::shared_ptr<Processing>& target)>;

namespace detail {
struct GameControllerRegistry {
  std::mutex mutex;
  GameControllerFactory factory;
  static GameControllerRegistry& get() {
    static GameControllerRegistry registry;
    return registry;
  }
};
}  // namespace detail

// Registers (or, with an empty factory, removes) the controller factory that
// the Processing's init stage uses.
inline void setGameControllerFactory(GameControllerFactory factory) {
  auto& registry = detail::GameControllerRegistry::get();
  std::lock_guard<std::mutex> lock(registry.mutex);
  registry.factory = std::move(factory);
}

inline GameControllerFactory gameControllerFactory() {
  auto& registry = detail::GameControllerRegistry::get();
  std::lock_guard<std::mutex> lock(registry.mutex);
  return registry.factory;
}

}  // namespace framework::input
