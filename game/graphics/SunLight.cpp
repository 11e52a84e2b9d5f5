/*
 * Turns a light's ambient colour white and moves it, ignoring a null light.
 */
#include "game/graphics/SunLight.h"

namespace grelk {

void placeSunLight(irr::scene::ILightSceneNode* light, const framework::GrelkVector<4, double, 0>& position) {
  if (!light) return;
  // Edited as a copy, so the diffuse colour and radius go back unchanged.
  irr::video::SLight data = light->getLightData();
  data.AmbientColor.r = 1.0f;
  data.AmbientColor.g = 1.0f;
  data.AmbientColor.b = 1.0f;
  light->setLightData(data);
  light->setPosition(irr::core::vector3df(static_cast<float>(position.x), static_cast<float>(position.y),
                                          static_cast<float>(position.z)));
}

}  // namespace grelk
