/*
 * Sends the shaders their uniform values whenever the engine sets one of their materials. Both
 * callbacks bind the samplers through setTextureUnits; the plain one adds values read from the
 * program clock, the terrain one the world matrix and the numbers its setters stored. The setters
 * send nothing themselves, so a new value shows at the next OnSetConstants.
 */
#include "framework/rendering/ShaderCallbacks.h"

#include "framework/Clock.h"

namespace framework::irrlicht {

void setTextureUnits(irr::video::IMaterialRendererServices* services) {
  static const char* const names[4] = {"myTexture0", "myTexture1", "myTexture2", "myTexture3"};
  // The address of an s32 picks the integer overload; GLSL does not accept a float for a sampler.
  for (irr::s32 unit = 0; unit < 4; ++unit) services->setPixelShaderConstant(names[unit], &unit, 1);
}

void ShaderCallback::OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32) {
  setTextureUnits(services);
  services->setPixelShaderConstant("ambientLightEnabled", &m_AmbientLightEnabled, 1);
  // Kept as a member so that getTime() gives the time last sent, not the current clock.
  m_Time = static_cast<float>(framework::getElapsedSeconds());
  services->setPixelShaderConstant("time", &m_Time, 1);
  const float dayFactor = static_cast<float>(framework::dayFactorAt(framework::getElapsedSeconds()));
  services->setPixelShaderConstant("dayFactor", &dayFactor, 1);
}

void ShaderTerrainCallback::setRanges(float topRange, float bottomRange, float levelTop, float levelBottom) {
  m_TopRange = topRange;
  m_BottomRange = bottomRange;
  m_LevelTop = levelTop;
  m_LevelBottom = levelBottom;
}

void ShaderTerrainCallback::setScales(float scale0, float scale1, float scale2, float scale3) {
  m_Scale[0] = scale0;
  m_Scale[1] = scale1;
  m_Scale[2] = scale2;
  m_Scale[3] = scale3;
}

void ShaderTerrainCallback::OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32) {
  const irr::core::matrix4 world = services->getVideoDriver()->getTransform(irr::video::ETS_WORLD);
  services->setVertexShaderConstant("mTransWorld", world.pointer(), 16);
  setTextureUnits(services);
  services->setPixelShaderConstant("ambientLightEnabled", &m_AmbientLightEnabled, 1);
  services->setPixelShaderConstant("topRange", &m_TopRange, 1);
  services->setPixelShaderConstant("bottomRange", &m_BottomRange, 1);
  services->setPixelShaderConstant("levelTop", &m_LevelTop, 1);
  services->setPixelShaderConstant("levelBottom", &m_LevelBottom, 1);
  // The first scale decides for all four: 0, 5, 5, 5 sends none, 2, 0, 0, 0 sends all. The ranges
  // above go out either way.
  if (m_Scale[0] > 0.0f) {
    static const char* const names[4] = {"scale0", "scale1", "scale2", "scale3"};
    for (int i = 0; i < 4; ++i) services->setVertexShaderConstant(names[i], &m_Scale[i], 1);
  }
}

}  // namespace framework::irrlicht
