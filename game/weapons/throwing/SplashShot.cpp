/*
 * Shows a brief particle burst as an entity that removes itself. The constructor stamps the
 * creation time and registers the start hook, the hook asks for one particle node and adds it as a
 * component, and update then only compares the entity's age with its lifetime.
 */
#include "game/weapons/throwing/SplashShot.h"

#include "framework/Clock.h"
#include "framework/NodeComponent.h"
#include "game/scene/NodeFactory.h"
#include "game/weapons/explosions/ExplosionTiming.h"

namespace grelk {

namespace SplashShot_cpp {
// Particles per second and their life in milliseconds.
constexpr unsigned kMinPerSecond = 400;
constexpr unsigned kMaxPerSecond = 800;
constexpr unsigned kMinLifeMs = 200;
constexpr unsigned kMaxLifeMs = 400;
const framework::Vector4d kBoxScale(1.0, 1.0, 1.0, 0.0);
}  // namespace SplashShot_cpp

SplashShot::SplashShot(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
                       const framework::Vector4d& direction, double size)
    : framework::Entity(position, processing),
      m_Size(size),
      m_Created(framework::getElapsedSeconds()),
      m_ExplosionType(explosionTypeDirt()),
      m_Direction(direction) {
  getHooks().addStartHook([this] { onStart(); });
}

SplashShot::~SplashShot() = default;

void SplashShot::onStart() {
  using namespace SplashShot_cpp;
  // Two thirds of the size, in single precision as the particle sizes are.
  const float particleSize = static_cast<float>(m_Size) * 2.0f * 0.33333334f;
  // The 0.4 that ThrowCornComponent passes gives a particle size of about 0.267. Without a node
  // the entity still lives out its time, only with nothing to show.
  if (NodePtr node = createParticleNodeAndWait(getPosition(), m_Direction, kBoxScale, particleSize, kMinPerSecond,
                                               kMaxPerSecond, kMinLifeMs, kMaxLifeMs,
                                               m_ExplosionType->particleTexture)) {
    addComponent(node);
  }
}

void SplashShot::update() {
  // Strictly greater, so an age of exactly 300 ms waits for a later update.
  if (elapsedMilliseconds(m_Created, framework::getElapsedSeconds()) > kLifeMilliseconds) removeFromProcessing();
}

}  // namespace grelk
