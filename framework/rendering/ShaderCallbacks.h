#pragma once
// Shader constant callbacks: the engine calls OnSetConstants every time a
// material of the callback's type is set for drawing, on the render thread.
#include "framework/rendering/IrrlichtInclude.h"

namespace framework::irrlicht {

// Feeds the samplers myTexture0..3 (texture units 0..3), ambientLightEnabled,
// time (seconds of the program clock) and dayFactor.
class ShaderCallback : public irr::video::IShaderConstantSetCallBack {
 public:
  explicit ShaderCallback(irr::IrrlichtDevice* device) : m_Device(device) {}
  void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32 userData) override;

  float getTime() const { return m_Time; }

 private:
  irr::IrrlichtDevice* m_Device;
  float m_AmbientLightEnabled = 1.0f;
  float m_Time = 0.0f;
};

// The terrain shaders' constants: the world matrix, the samplers, and either
// the height ranges ("shader_terrain", "shader_terrain_vertical_level") or
// the four texture scales ("mix_terrain"). Every value has a defined start:
// the ranges start at the material defaults and the scales at 0, which
// means "not sent".
class ShaderTerrainCallback : public irr::video::IShaderConstantSetCallBack {
 public:
  explicit ShaderTerrainCallback(irr::IrrlichtDevice* device) : m_Device(device) {}
  void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32 userData) override;

  void setRanges(float topRange, float bottomRange, float levelTop, float levelBottom);
  void setScales(float scale0, float scale1, float scale2, float scale3);

  float getTopRange() const { return m_TopRange; }
  float getBottomRange() const { return m_BottomRange; }
  float getLevelTop() const { return m_LevelTop; }
  float getLevelBottom() const { return m_LevelBottom; }
  float getScale(int i) const { return m_Scale[i]; }
  bool sendsScales() const { return m_Scale[0] > 0.0f; }

 private:
  irr::IrrlichtDevice* m_Device;
  float m_AmbientLightEnabled = 1.0f;
  float m_TopRange = 1000.0f;
  float m_BottomRange = -1000.0f;
  float m_LevelTop = 0.0f;
  float m_LevelBottom = -2.0f;
  float m_Scale[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Sets the four sampler uniforms to units 0..3 (integers, as GLSL wants them).
void setTextureUnits(irr::video::IMaterialRendererServices* services);

}  // namespace framework::irrlicht
