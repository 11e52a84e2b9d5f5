#pragma once
// The short-lived entity that ends everything that blows up. It shows an
// 8 x 8 sprite sheet played once on a billboard, or a particle burst when
// its type has no sprite material. With the blast flag it also plays its
// sound, throws two clusters of secondary sprites, places a ghost sphere
// whose touch costs health, asks the grid for a crater (for the two crater
// types) and leaves smoke when it ends. Once more than half its duration has
// passed it gets a tiny body that carries it along its velocity.
//
// Every time is read on the program clock (monotonic, replaceable by tests).
// It is never saved, and removes itself when it lies beyond the view range.
//
// Threads: constructed anywhere; hooks and update run on the processing
// worker. The frame and the flags are atomics so that other threads may
// read them.
#include <atomic>
#include <memory>

#include "framework/Entity.h"
#include "game/scene/NodeFactory.h"
#include "game/items/ExplosionTypes.h"
#include "game/weapons/explosions/SecondarySprites.h"

namespace grelk {

class Explosion : public framework::Entity {
 public:
  Explosion(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
            const framework::Vector4d& velocity, const double& radius, const ExplosionTypePtr& type,
            const bool& blast, const double& duration);
  ~Explosion() override;

  void update() override;

  void updateAnimationFrame();
  void applyBlast();
  void spawnSpriteCluster(const ExplosionTypePtr& type, const double& scale, const double& duration);
  void spawnLargeSpriteCluster(const ExplosionTypePtr& type, const double& scale, const double& duration);
  bool isCraterType() const;

  double getRadius() const { return m_Radius; }
  const ExplosionTypePtr& getType() const { return m_Type; }
  bool isBlast() const { return m_Blast; }
  double getDuration() const { return m_Duration.load(); }
  int getCurrentFrame() const { return m_CurrentFrame.load(); }
  bool isMoving() const { return m_Moving.load(); }
  // True once it has asked to be removed at the end of its duration.
  bool hasEnded() const { return m_Ended.load(); }

 private:
  void onInit();
  void onStart();
  bool removeWhenOutOfRange();
  void spawn(const std::vector<SpritePlacement>& sprites, const ExplosionTypePtr& type, bool blast);
  void spawnSmoke();
  void giveBody();

  const double m_Radius;
  std::atomic<double> m_StartTime;
  const ExplosionTypePtr m_Type;
  const bool m_Blast;
  NodePtr m_Node;  // the billboard; empty for a particle burst
  std::atomic<double> m_Duration;
  std::atomic<int> m_CurrentFrame{-1};
  const framework::Vector4d m_Velocity;
  std::atomic<bool> m_Moving{false};
  std::atomic<bool> m_Ended{false};
};

// How long the blast of a bomb or a creature shows, in milliseconds.
constexpr double kBlastDurationMs = 800.0;

// Ends an entity in a blast: an explosion at its position, on its
// processing, standing still, with the blast flag, lasting kBlastDurationMs.
// Returns it (already handed to the processing); empty without a processing.
std::shared_ptr<Explosion> addBlastAt(const framework::Entity& source, double radius, const ExplosionTypePtr& type);

// An explosion whose view-range test finds it beyond the player's loaded
// extent (no player: never beyond).
bool isBeyondViewRange(const framework::Vector4d& position);

}  // namespace grelk
