#pragma once
// Turns a shader name into a new material type of the engine: reads
// "shaders/" + name + ".vert" and ".frag", passes both through the shader
// optimiser (which writes the "_opt" copies beside them) and registers the
// pair with a constant callback. Runs on the render thread.
//
// Every create operation answers the new material type, or 0 when no type
// could be made (no GPU programming services, or the engine refused the
// programs; the engine's own failure value -1 is never handed on), so that
// callers can cache anything above 0 and ask again otherwise.
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/rendering/IrrlichtInclude.h"

namespace framework {
class Processing;
}

namespace framework::irrlicht {

class ShaderMaterialFactory_Impl {
 public:
  ShaderMaterialFactory_Impl(irr::IrrlichtDevice* device, const std::shared_ptr<framework::Processing>& processing);
  virtual ~ShaderMaterialFactory_Impl() = default;

  irr::s32 createShaderMaterial(const std::string& name);
  irr::s32 createTransparentShaderMaterial(const std::string& name);
  // `defines`: names the fragment program is built with (as
  // sharedTextureLayers gives them).
  irr::s32 createTerrainShaderMaterial(const std::string& name, const float* topRange, const float* bottomRange,
                                       const float* levelTop, const float* levelBottom,
                                       const std::vector<std::string>& defines = {});
  irr::s32 createScaledTerrainShaderMaterial(const std::string& name, float scale0, float scale1, float scale2,
                                             float scale3);
  irr::s32 createVerticalTextureMaterial();

  // The optimiser step: answers the path the engine is to load. `defines`
  // are put in as "#define NAME" lines after the "#version" line.
  std::string loadShaderSource(const std::string& sourcePath, const std::string& optimisedPath, bool isVertex,
                               const std::vector<std::string>& defines = {});

  // The base material a transparent shader of this name draws over.
  static irr::video::E_MATERIAL_TYPE transparentBaseFor(const std::string& name);

 private:
  irr::s32 build(const std::string& name, const char* vertexEntry, const char* pixelEntry,
                 irr::video::IShaderConstantSetCallBack* callback, irr::video::E_MATERIAL_TYPE base,
                 const std::vector<std::string>& fragmentDefines = {});
  // A failed build is asked for again on every use of its material (maybe
  // every frame): the error line is written for the first failure of a name.
  void reportBuildFailure(const std::string& name);

  irr::video::IVideoDriver* m_Driver;
  irr::IrrlichtDevice* m_Device;
  std::shared_ptr<framework::Processing> m_Processing;
  std::mutex m_ReportedLock;
  std::set<std::string> m_ReportedFailures;
};

class ShaderMaterialFactory {
 public:
  ShaderMaterialFactory(irr::IrrlichtDevice* device, const std::shared_ptr<framework::Processing>& processing);
  virtual ~ShaderMaterialFactory() = default;

  irr::s32 createShaderMaterial(const std::string& name) { return m_Impl->createShaderMaterial(name); }
  irr::s32 createTransparentShaderMaterial(const std::string& name) {
    return m_Impl->createTransparentShaderMaterial(name);
  }
  irr::s32 createTerrainShaderMaterial(const std::string& name, const float* topRange, const float* bottomRange,
                                       const float* levelTop, const float* levelBottom,
                                       const std::vector<std::string>& defines = {}) {
    return m_Impl->createTerrainShaderMaterial(name, topRange, bottomRange, levelTop, levelBottom, defines);
  }
  irr::s32 createScaledTerrainShaderMaterial(const std::string& name, float s0, float s1, float s2, float s3) {
    return m_Impl->createScaledTerrainShaderMaterial(name, s0, s1, s2, s3);
  }
  irr::s32 createVerticalTextureMaterial() { return m_Impl->createVerticalTextureMaterial(); }

  const std::shared_ptr<ShaderMaterialFactory_Impl>& getImpl() const { return m_Impl; }

 private:
  std::shared_ptr<ShaderMaterialFactory_Impl> m_Impl;
};

}  // namespace framework::irrlicht
