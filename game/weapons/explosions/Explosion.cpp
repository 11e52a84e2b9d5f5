/*
 * Runs an explosion from its first picture to its removal. The constructor registers two hooks:
 * init drops an explosion that is out of range, and start sets up the picture and then, with the
 * blast flag, the side effects. After that each update checks range, drift, end and frame, in that
 * order. These steps share the start time and the duration, which onStart may replace, so the
 * blast is applied last there. Secondary sprites and smoke are explosions too, made without the
 * flag.
 */
#include "game/weapons/explosions/Explosion.h"

#include "framework/Clock.h"
#include "framework/Gamestate.h"
#include "framework/NodeComponent.h"
#include "framework/Processing.h"
#include "framework/components/SoundComponent.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/PhysicsComponent.h"
#include "framework/physics/BodyCreation.h"
#include "game/entities/SceneType.h"
#include "game/weapons/explosions/ExplosionTiming.h"
#include "game/weapons/explosions/GhostObject.h"
#include "game/weapons/explosions/PlayerListener.h"

namespace grelk {


bool isBeyondViewRange(const framework::Vector4d& position) {
  if (!Gamestate::exists()) return false;
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  if (!player) return false;
  const framework::Vector4d range = Gamestate::get().getViewRange();
  const framework::Vector4d d = position - player->getPosition();
  // Compares squares to save the square root; w is left out. The limit is the length of the range
  // vector, not a box: a range of (20, 20, 10) gives 900 on the right, so anything more than 30
  // away is beyond.
  return d.x * d.x + d.y * d.y + d.z * d.z > range.x * range.x + range.y * range.y + range.z * range.z;
}

std::shared_ptr<Explosion> addBlastAt(const framework::Entity& source, double radius, const ExplosionTypePtr& type) {
  const std::shared_ptr<framework::Processing> processing = source.getProcessing();
  if (!processing) return nullptr;
  auto explosion = std::make_shared<Explosion>(source.getPosition(), processing, framework::Vector4d(0.0, 0.0, 0.0, 0.0),
                                               radius, type, true, kBlastDurationMs);
  processing->addEntity(explosion);
  return explosion;
}

Explosion::Explosion(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
                     const framework::Vector4d& velocity, const double& radius, const ExplosionTypePtr& type,
                     const bool& blast, const double& duration)
    : framework::Entity(position, processing),
      m_Radius(radius),
      m_StartTime(framework::getElapsedSeconds()),
      m_Type(type ? type : explosionTypeExplosion1()),
      m_Blast(blast),
      m_Duration(duration),
      m_Velocity(velocity) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

Explosion::~Explosion() = default;

// Compares the type pointers, not their contents. An explosion made with an empty type counts as a
// crater type, since the constructor puts explosionTypeExplosion1 in its place.
bool Explosion::isCraterType() const { return m_Type == explosionTypeExplosion1() || m_Type == explosionTypeDirt(); }

bool Explosion::removeWhenOutOfRange() {
  if (!isBeyondViewRange(getPosition())) return false;
  removeFromProcessing();
  return true;
}

void Explosion::onInit() {
  if (removeWhenOutOfRange()) return;
  explosionFrameTable();  // built before any frame is read
  setSceneType(EXPLOSION);
}

void Explosion::onStart() {
  // Without a sprite material m_Node stays empty, so update has no frames to show and just waits
  // for the end. A radius of 2 gives a particle size of 1.5.
  if (!m_Type->spriteMaterial) {
    const float size = float(m_Radius) * 3.0f * 0.25f;
    if (NodePtr particles = createParticleNodeWithCallback(
            NodeCallback(), getPosition(), framework::Vector4d(0.0, 0.0001, 0.0, 0.0),
            framework::Vector4d(0.5, 0.5, 0.5, 0.0), size, 200, 600, 400, 800, m_Type->particleTexture)) {
      addComponent(particles);
    }
    // Replaces the duration the creator asked for before applyBlast reads it, so the secondary
    // sprites and the smoke of a burst are timed from this value too.
    m_Duration.store(kParticleBurstMs);
  } else {
    m_Node = createBillboardNodeWithCallback(NodeCallback(), getPosition(), m_Radius, m_Radius);
    // The clock starts again here, so that time spent between construction and start does not use
    // up the first frames.
    m_StartTime.store(framework::getElapsedSeconds());
    // Leaving here also skips applyBlast: without a billboard there is no sound, crater, ghost or
    // secondary sprite.
    if (!m_Node) {
      removeFromProcessing();
      return;
    }
    addComponent(m_Node);
    m_Node->setMaterial(m_Type->spriteMaterial, 0);
    updateAnimationFrame();
  }
  if (m_Blast) applyBlast();
}

void Explosion::updateAnimationFrame() {
  const std::int64_t elapsed = elapsedMilliseconds(m_StartTime.load(), framework::getElapsedSeconds());
  const int frame = explosionFrameAt(elapsed, m_Duration.load());
  // No frame shows from the exact end of the duration on, so the last cell stays up until the
  // removal. An 800 ms explosion changes cell every 12.5 ms, and updates in between stop here. At
  // 400 ms it is at frame 32, the first cell of the fifth row.
  if (frame < 0 || frame == m_CurrentFrame.load()) return;
  m_CurrentFrame.store(frame);
  const auto& cell = explosionFrameTable()[std::size_t(frame)];
  if (m_Node) showSpriteSheetCell(m_Node, cell.first, cell.second, kSpriteCellSize);
  // Once there is a body, its velocity is sent again with each new frame.
  if (m_Moving.load()) sendMessage(framework::messages::VelocityMessage(2.0, m_Velocity));
}

// The body is added before the velocity is sent, so that there is something to receive it.
// m_Moving then keeps update from adding a second body.
void Explosion::giveBody() {
  addComponent(createBoxPhysics(getPosition(), framework::Vector4d(0.001, 0.001, 0.001, 0.0), 1.0, 1, 1));
  sendMessage(framework::messages::VelocityMessage(1.0, m_Velocity));
  m_Moving.store(true);
}

void Explosion::update() {
  if (removeWhenOutOfRange()) return;
  const double now = framework::getElapsedSeconds();
  const std::int64_t elapsed = elapsedMilliseconds(m_StartTime.load(), now);
  const double duration = m_Duration.load();
  // With 800 ms the body comes at the first update past 400 ms; smoke gets it at its first update,
  // whatever its duration.
  if (!m_Moving.load() && explosionStartsMoving(elapsed, duration, m_Type == explosionTypeSmoke1())) giveBody();
  if (explosionHasEnded(elapsed, duration)) {
    // Only the first end spawns smoke; later frames before the removal see
    // a fresh timer and the ended flag.
    if (!m_Ended.exchange(true) && m_Blast) spawnSmoke();
    removeFromProcessing();
    m_StartTime.store(now);
    return;
  }
  if (m_Node) updateAnimationFrame();
}

// Each sprite takes this explosion's own radius; just the place, velocity and duration differ. The
// callers here pass blast as false: with true, each sprite would throw clusters of its own, and so
// on without end.
void Explosion::spawn(const std::vector<SpritePlacement>& sprites, const ExplosionTypePtr& type, bool blast) {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  for (const SpritePlacement& s : sprites) {
    processing->addEntity(
        std::make_shared<Explosion>(s.position, processing, s.velocity, m_Radius, type, blast, s.durationMs));
  }
}

void Explosion::spawnSmoke() {
  spawn(blastSmoke(getPosition(), listenerPosition(), m_Duration.load()), explosionTypeSmoke1(),
        false);
}

void Explosion::spawnSpriteCluster(const ExplosionTypePtr& type, const double& scale, const double& duration) {
  spawn(spriteCluster(getPosition(), listenerPosition(), scale, duration), type, false);
}

void Explosion::spawnLargeSpriteCluster(const ExplosionTypePtr& type, const double& scale, const double& duration) {
  spawn(largeSpriteCluster(getPosition(), listenerPosition(), scale, duration), type, false);
}

void Explosion::applyBlast() {
  const framework::Vector4d x = getPosition();
  if (!m_Type->sound.empty()) {
    // The sound component has to be there before the message that it is to play is sent.
    addComponent(std::make_shared<framework::component::SoundComponent>());
    sendMessage(framework::messages::SoundMessage(m_Type->sound, m_Type->soundInterval, x,
                                                  listenerPosition(),
                                                  listenerDirection()));
  }
  const double duration = m_Duration.load();
  spawnLargeSpriteCluster(m_Type, 0.15, duration);
  if (const std::shared_ptr<framework::Processing> processing = getProcessing()) {
    processing->addEntity(std::make_shared<GhostObject>(x, processing, m_Radius));
    // The crater request goes to the processing, not to this entity. A radius of 3 asks for a
    // factor of 6, a radius of 0.5 for the minimum of 2.
    if (isCraterType()) processing->send(framework::messages::DigCraterMessage(craterFactorForRadius(m_Radius), x));
  }
  spawnSpriteCluster(m_Type, 0.15, duration);
}

}  // namespace grelk
