#pragma once
// The rotor grelk house (scene type 205): a large static building (box
// 10 x 14 x 10, 10000 of 50000 health). At its first start it makes six
// rotor grelks of mass 0 hanging around it, which turn to face the player
// while it stands. When it is destroyed it releases the ones still alive
// (mass 10, body woken, no more turning, following the player) and explodes
// (radius 2), once. Whether its grelks were made is saved as
// "CreatedRotorGrelks", so a loaded house makes none again; the grelks
// themselves are saved on their own and come back free.
//
// Threads: hooks and the health handler on "ProcessingWorker" (the handler
// is bound there: reports from the physics step are posted); the flag is an
// atomic for the savers; the list of made grelks sits behind a small lock
// that no message is sent under.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/scene/NodeFactory.h"
#include "game/items/DeathLatch.h"

namespace grelk {

class RotorGrelk;

class RotorGrelkHouse : public framework::Entity {
 public:
  static constexpr double kHeight = 14.0;
  static constexpr double kHealth = 10000.0;
  static constexpr double kFullHealth = 50000.0;
  static constexpr double kExplosionRadius = 2.0;
  // A released grelk's mass, and how it follows the player.
  static constexpr double kReleasedMass = 10.0;
  static constexpr double kFollowDistance = 10.0;
  static constexpr double kFollowSpeed = 2.0;
  // Kept by a hanging grelk's turning component; nothing reads it.
  static constexpr double kRotateValue = 10.0;

  explicit RotorGrelkHouse(const framework::Vector4d& position);
  ~RotorGrelkHouse() override;

  // "CreatedRotorGrelks" below the prefix.
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  // A saved "CreatedRotorGrelks" of another type is refused with a
  // "[warn ] " line; the flag stays.
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  // One hanging rotor grelk at the position, added to the processing and
  // listed; it turns to face the player.
  void createRotorGrelk(const framework::Vector4d& position);
  void handleFullHealthMessage(const framework::messages::HealthReportMessage& message);
  void removeRotateToComponents(const std::shared_ptr<RotorGrelk>& rotorGrelk);
  void addFollowComponent(const std::shared_ptr<RotorGrelk>& rotorGrelk);

  // Where its six grelks hang, in the order they are made.
  static std::vector<framework::Vector4d> rotorGrelkPositions(const framework::Vector4d& housePosition);

  bool hasCreatedRotorGrelks() const { return m_RotorGrelksCreated.load(); }
  std::vector<std::shared_ptr<RotorGrelk>> getCreatedRotorGrelks() const;
  bool hasExploded() const { return m_Death.hasEnded(); }

 private:
  void onInitHook();
  void onStartHook();
  void releaseRotorGrelks();
  std::shared_ptr<RotorGrelk> takeFirstRotorGrelk();

  NodePtr m_Node;  // set in the init hook, read in the start hook (one thread)
  const double m_Height = kHeight;
  mutable std::mutex m_ListLock;  // the list below
  std::vector<std::shared_ptr<RotorGrelk>> m_CreatedRotorGrelks;
  std::atomic<bool> m_RotorGrelksCreated{false};
  DeathLatch m_Death;
};

// A new house at the position, not yet in the world.
std::shared_ptr<framework::Entity> spawnRotorGrelkHouse(const framework::Vector4d& position);

}  // namespace grelk
