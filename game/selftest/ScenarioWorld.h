#pragma once
// What the scenario self-tests reach of the live game, handed to the runner
// by whoever starts it (a developer's program, CI's test): the player, the
// game's Processing, adding an entity the way the World does, saving and
// loading the running world, and the passing of time (whole-second sleeps
// and the short pause between two looks of a poll).
//
// The scenarios never look these up on their own: the runner installs the
// world it was given for the length of its run (ScopedScenarioWorld) and
// each scenario asks currentScenarioWorld() for it.
//
// Threads: the scenarios call it from the runner's thread, which must be
// neither the World's worker nor "ProcessingWorker": an implementation may
// wait for those workers (saving and loading run on the World's thread).
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
class Processing;
}  // namespace framework

namespace grelk {

class ScenarioWorld {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;

  virtual ~ScenarioWorld() = default;

  // The running game's player as of now (null while there is none).
  virtual EntityPtr player() const = 0;
  // The game's message service (null once the World is gone).
  virtual std::shared_ptr<framework::Processing> processing() const = 0;
  // Puts the entity into the game as the World does.
  virtual void addEntity(const EntityPtr& entity) = 0;
  // Saves the running world (its files and the program-wide ones); false
  // when a write failed.
  virtual bool saveWorld() = 0;
  // Reads the running world's files back (the player file among them);
  // false when the world file was not read.
  virtual bool loadWorld() = 0;

  // Time, replaceable so that a test of the scenarios' own rules can stand
  // the program clock still and move it on instead of waiting.
  // Blocks the calling thread for whole seconds.
  virtual void sleepSeconds(int seconds);
  // The pause between two looks of a poll: short, so that a check notices
  // at once, but long enough that it leaves the cores to the world it waits
  // for.
  virtual void pausePolling();
};

// The world the scenarios of the running run act on (null outside a run,
// or when the run was given none).
std::shared_ptr<ScenarioWorld> currentScenarioWorld();

// Installs a world for the scenarios while it lives, and puts the previous
// one back after.
class ScopedScenarioWorld {
 public:
  explicit ScopedScenarioWorld(std::shared_ptr<ScenarioWorld> world);
  ~ScopedScenarioWorld();
  ScopedScenarioWorld(const ScopedScenarioWorld&) = delete;
  ScopedScenarioWorld& operator=(const ScopedScenarioWorld&) = delete;

 private:
  std::shared_ptr<ScenarioWorld> m_Previous;
};

}  // namespace grelk
