#pragma once
// A short burst of dirt particles where a corn leaves the muzzle. It lives
// for 300 ms on the program clock and then leaves the processing.
#include <cstdint>
#include <memory>

#include "framework/Entity.h"
#include "game/items/ExplosionTypes.h"

namespace grelk {

class SplashShot : public framework::Entity {
 public:
  static constexpr std::int64_t kLifeMilliseconds = 300;

  // direction: the particles' emission velocity per millisecond.
  SplashShot(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
             const framework::Vector4d& direction, double size);
  ~SplashShot() override;

  void update() override;

  double getSize() const { return m_Size; }
  framework::Vector4d getEmission() const { return m_Direction; }

 private:
  void onStart();

  const double m_Size;
  const double m_Created;
  const ExplosionTypePtr m_ExplosionType;
  const framework::Vector4d m_Direction;
};

}  // namespace grelk
