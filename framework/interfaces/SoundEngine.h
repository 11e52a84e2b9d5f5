#pragma once
// The engine services as the Processing drives them. The sound subsystem
// implements SoundEngine (on its own worker "SoundWorker"); the Processing
// calls start in its start stage, playSound for every SoundMessage that
// reaches its dispatcher (on the sender's thread) and stop at the end of its
// stop stage, after its entities are removed, and again when it is
// destroyed (or dropped), so that an engine ends even when its owner's stop
// was skipped. stop is final and may be called more than once.
#include <memory>

namespace framework::messages {
class SoundMessage;
}

namespace framework::engine {

class Engine : public std::enable_shared_from_this<Engine> {
 public:
  virtual ~Engine() = default;
  virtual void init() = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual void destroy() = 0;
  virtual void reserved() {}
};

class SoundEngine : public Engine {
 public:
  // Returns at once; the engine copies what it needs from the message.
  virtual void playSound(const messages::SoundMessage& message) = 0;
};

}  // namespace framework::engine
