#pragma once
// The mine grelk (scene type 204): small, heavy (500) and flat, lying in
// wait. When the player comes within 5 units it turns red, lurches at each
// detection (a walking move of its body) while its follow component pushes
// it towards the player, and warns with "audio/danger.wav" at most once a
// second. 6 whole seconds after its last lurch it shows its own colour
// again. It takes 5000 health to destroy; then it leaves the ingredients of
// the bomb gun (item type 16) and explodes (radius 1), once. Nothing of it
// is saved.
//
// The colour of its node's layer 1 is set only when its look changes (red
// at a trigger, its own once it has calmed down), never on every frame: each
// change is a material rebuild on the render thread.
//
// Threads: hooks, update and both handlers on "ProcessingWorker" (the
// handlers are bound there: health reports from the physics step, and
// detections sent from elsewhere, are posted), so they share plain fields.
#include <cstdint>
#include <memory>

#include "framework/Entity.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/scene/NodeFactory.h"
#include "game/items/DeathLatch.h"

namespace framework {
class Material;
}

namespace grelk {

class MineGrelk : public framework::Entity {
 public:
  enum class Look { Own, Red };

  static constexpr double kMass = 500.0;
  static constexpr double kHealth = 5000.0;
  static constexpr double kDetectRadius = 5.0;
  static constexpr double kFollowDistance = 2.0;
  static constexpr double kFollowSpeed = 2.0;
  static constexpr double kFriction = 1.0;
  static constexpr double kExplosionRadius = 1.0;
  static constexpr std::int32_t kExperience = 5;
  // A warning needs more than this many whole milliseconds since the last.
  static constexpr std::int32_t kWarningIntervalMs = 1000;
  // Its own colour comes back after more than this many whole seconds.
  static constexpr std::int32_t kCalmSeconds = 5;
  static constexpr std::int32_t kWarningSoundIntervalMs = 1000;
  static constexpr int kLookLayer = 1;

  explicit MineGrelk(const framework::Vector4d& position);
  ~MineGrelk() override;

  void update() override;
  void handleDetectedMessage(const framework::messages::DetectedMessage& message);
  void handleFullHealthMessage(const framework::messages::HealthReportMessage& message);

  const std::shared_ptr<framework::Model>& getModel() const { return m_Model; }
  // What its layer 1 shows, and how often that was set; read on
  // "ProcessingWorker" (or after waiting for it).
  Look getLook() const { return m_Look; }
  std::uint32_t getLookChanges() const { return m_LookChanges; }
  bool isTriggered() const { return m_Triggered; }
  bool hasExploded() const { return m_Death.hasEnded(); }

 private:
  void onInitHook();
  void onStartHook();
  void show(Look look);

  const std::shared_ptr<framework::Model> m_Model;
  const double m_Mass = kMass;
  bool m_Triggered = false;
  NodePtr m_Node;
  double m_LastLurchTime;
  double m_LastWarningTime;
  // The model's own material shows on layer 1 until the first trigger.
  Look m_Look = Look::Own;
  std::uint32_t m_LookChanges = 0;
  std::shared_ptr<framework::Material> m_OwnMaterial;
  std::shared_ptr<framework::Material> m_RedMaterial;
  DeathLatch m_Death;
};

// A new mine grelk at the position, not yet in the world.
std::shared_ptr<framework::Entity> createMineGrelk(const framework::Vector4d& position);

}  // namespace grelk
