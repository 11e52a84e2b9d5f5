#pragma once
// The player's tool handling and weapon holder are built with the weapons.
// Until then the player carries these in their places: they take part in
// the player's life like any component, do nothing else, and say once per
// run that the real one is missing, so a game without tools is explained
// in the log instead of looking broken.
#include <memory>

#include "framework/Component.h"
#include "framework/math/GrelkVector.h"

namespace grelk {

class PlayerToolComponent : public framework::component::Component {
 public:
  explicit PlayerToolComponent(const std::shared_ptr<framework::Entity>& owner);
  void init() override;
};

class HoldWeaponComponent : public framework::component::Component {
 public:
  HoldWeaponComponent(const std::shared_ptr<framework::Entity>& owner, const framework::Vector4d& aimDirection);
  void init() override;
  framework::Vector4d getAimDirection() const { return m_AimDirection; }

 private:
  const framework::Vector4d m_AimDirection;
};

}  // namespace grelk
