#pragma once
// The rotor grelk (scene type 202): a box-bodied flyer that notices the
// player within 30 units and, once its attack has begun (a detection more
// than a second after it was made), throws a bomb at the player at most
// every 6 seconds. With 100 health it explodes (radius 1) when destroyed.
//
// A house makes its rotor grelks with mass 0, so they hang where they were
// made until the house falls and gives them mass; the mission makes free
// ones of mass 20. The mass is saved as "Mass"; a saved rotor grelk comes
// back as a free one (the world loader does not read its keys).
//
// Threads: hooks and the health handler on "ProcessingWorker" (the handler
// is bound there: reports from the physics step are posted); save and load
// on the saving and loading threads, so the mass is an atomic.
#include <atomic>
#include <memory>
#include <string>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/scene/NodeFactory.h"
#include "game/items/DeathLatch.h"

namespace grelk {

class RotorGrelk : public framework::Entity {
 public:
  static constexpr double kFreeMass = 20.0;
  static constexpr double kHealth = 100.0;
  static constexpr double kDetectRadius = 30.0;
  static constexpr double kExplosionRadius = 1.0;
  static constexpr double kFriction = 5.0;

  RotorGrelk(const framework::Vector4d& position, const double& mass);
  ~RotorGrelk() override;

  // "Mass" below the prefix.
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  // Takes a saved "Mass" that is a finite number of at least 0; any other
  // (another type, not a number, negative) is refused with a "[warn ] "
  // line and the mass stays.
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  void handleFullHealthMessage(const framework::messages::HealthReportMessage& message);

  double getMass() const { return m_Mass.load(); }
  bool hasExploded() const { return m_Death.hasEnded(); }

 private:
  void onInitHook();
  void onStartHook();

  NodePtr m_Node;  // set in the init hook, read in the start hook (one thread)
  std::atomic<double> m_Mass;
  DeathLatch m_Death;
};

// A free rotor grelk (mass 20) at the position, not yet in the world.
std::shared_ptr<RotorGrelk> createRotorGrelk(const framework::Vector4d& position);

}  // namespace grelk
