/*
 * Turns a shader's name into an engine material type, or 0 when none could be made. The create
 * methods choose a callback, entry points and a base material and pass them to build, which has
 * loadShaderSource write an optimised copy of each source and gives the engine the resulting
 * paths. The vertical texture material skips that route and compiles its two files as they are.
 * Callbacks are reference counted: each is created here with one reference, which is dropped once
 * the engine has had the chance to take its own.
 */
#include "framework/rendering/ShaderMaterialFactory.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "framework/platform/Logging.h"
#include "framework/data/FileWrite.h"
#include "framework/rendering/ShaderCallbacks.h"
#include "framework/rendering/ShaderOptimiser.h"

namespace framework::irrlicht {
namespace {

// GLSL wants "#version" first: the defines go right after that line.
std::string withDefines(const std::string& source, const std::vector<std::string>& defines) {
  // With the define A, a source of "#version 120", newline, "void main" becomes "#version 120",
  // "#define A", "void main", each on its own line.
  std::string lines;
  for (const std::string& define : defines) lines += "#define " + define + "\n";
  std::size_t at = 0;
  // A source shorter than eight characters simply compares unequal. Without a version line at the
  // very start, the defines go to the top.
  if (source.compare(0, 8, "#version") == 0) {
    const std::size_t end = source.find('\n');
    // The version line is the whole source and has no line end, so one is added; otherwise the
    // first define would join that line.
    if (end == std::string::npos) return source + "\n" + lines;
    at = end + 1;
  }
  return source.substr(0, at) + lines + source.substr(at);
}

}  // namespace

// A null device is accepted: the driver stays null and the create methods then return 0.
ShaderMaterialFactory_Impl::ShaderMaterialFactory_Impl(irr::IrrlichtDevice* device,
                                                       const std::shared_ptr<framework::Processing>& processing)
    : m_Driver(device ? device->getVideoDriver() : nullptr), m_Device(device), m_Processing(processing) {}

// The name is matched exactly. The REF type draws or discards whole pixels by an alpha test, while
// the other blends them with what lies behind.
irr::video::E_MATERIAL_TYPE ShaderMaterialFactory_Impl::transparentBaseFor(const std::string& name) {
  return name == "clouds" ? irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF : irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL;
}

// Returns the path the engine should compile: the optimised copy when every step worked, otherwise
// the source's own path, so a failing optimiser does not cost the material.
std::string ShaderMaterialFactory_Impl::loadShaderSource(const std::string& sourcePath,
                                                         const std::string& optimisedPath, bool isVertex,
                                                         const std::vector<std::string>& defines) {
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    GRELK_WARN("Could not find shader file: " << sourcePath);
    // This path names a file that could not be opened; when it does not exist, build finds that
    // out and makes no material.
    return sourcePath;
  }
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The defines go in before optimising and only into the text in memory; the source on disk stays
  // as it is.
  if (!defines.empty()) source = withDefines(source, defines);
  const OptimisedShader optimised = optimiseShader(source, isVertex);
  if (!optimised.ok) {
    GRELK_WARN("Shader optimize error: " << optimised.log);
    return sourcePath;
  }
  // A copy that cannot be written is not handed to the engine: the source
  // itself still builds.
  if (!framework::data::writeFileAtomically(optimisedPath, optimised.output.data(), optimised.output.size())) {
    return sourcePath;
  }
  return optimisedPath;
}

// Takes over the caller's reference to the callback, so a caller must not use the callback after
// this returns. Configure it first, as the terrain methods do.
irr::s32 ShaderMaterialFactory_Impl::build(const std::string& name, const char* vertexEntry, const char* pixelEntry,
                                           irr::video::IShaderConstantSetCallBack* callback,
                                           irr::video::E_MATERIAL_TYPE base,
                                           const std::vector<std::string>& fragmentDefines) {
  // Null without a driver. The optimised copies are still written in that case, but the result is
  // 0.
  irr::video::IGPUProgrammingServices* gpu = m_Driver ? m_Driver->getGPUProgrammingServices() : nullptr;
  const std::string vertexFile =
      loadShaderSource("shaders/" + name + ".vert", "shaders/" + name + "_opt.vert", true);
  // Each set of defines has its own copy, so that no build overwrites
  // another's.
  std::string variant;
  // For the name terrain, the defines A and B give shaders/terrain_A_B_opt.frag; B and A in the
  // other order give a separate file. The vertex shader gets no defines, so its one copy serves
  // every variant.
  for (const std::string& define : fragmentDefines) variant += "_" + define;
  const std::string pixelFile =
      loadShaderSource("shaders/" + name + ".frag", "shaders/" + name + variant + "_opt.frag", false, fragmentDefines);
  // The engine quietly draws a missing program with the fixed pipeline; a
  // material without its program is no shader material, so none is made.
  const bool sourcesPresent = std::filesystem::exists(vertexFile) && std::filesystem::exists(pixelFile);
  irr::s32 result = 0;
  if (gpu && sourcesPresent) {
    result = gpu->addHighLevelShaderMaterialFromFiles(vertexFile.c_str(), vertexEntry, irr::video::EVST_VS_1_1,
                                                      pixelFile.c_str(), pixelEntry, irr::video::EPST_PS_1_1,
                                                      callback, base);
    // The engine reports failure with a negative number; callers get 0 for every kind of failure.
    if (result <= 0) {
      reportBuildFailure(name);
      result = 0;
    }
  }
  // Runs on every path. If the engine took the callback it holds its own reference and the object
  // lives on; if nothing was built, this drop destroys it.
  callback->drop();
  return result;
}

void ShaderMaterialFactory_Impl::reportBuildFailure(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(m_ReportedLock);
    // The insertion fails for a name already in the set, which ends the repeat silently. Variants
    // of one shader with different defines share a name and so a single report. The lock covers
    // just the set and is released before logging.
    if (!m_ReportedFailures.insert(name).second) return;
  }
  GRELK_ERROR("Could not build shader material: " << name << " (later failures of this shader are not logged)");
}

irr::s32 ShaderMaterialFactory_Impl::createShaderMaterial(const std::string& name) {
  return build(name, "main", "main", new ShaderCallback(m_Device), irr::video::EMT_SOLID);
}

irr::s32 ShaderMaterialFactory_Impl::createTransparentShaderMaterial(const std::string& name) {
  return build(name, "vertexMain", "pixelMain", new ShaderCallback(m_Device), transparentBaseFor(name));
}

irr::s32 ShaderMaterialFactory_Impl::createTerrainShaderMaterial(const std::string& name, const float* topRange,
                                                                 const float* bottomRange, const float* levelTop,
                                                                 const float* levelBottom,
                                                                 const std::vector<std::string>& defines) {
  auto* callback = new ShaderTerrainCallback(m_Device);
  // The four pointers must not be null. Their values are copied here, so later changes to the
  // caller's floats do not reach the material.
  callback->setRanges(*topRange, *bottomRange, *levelTop, *levelBottom);
  return build(name, "main", "main", callback, irr::video::EMT_SOLID, defines);
}

irr::s32 ShaderMaterialFactory_Impl::createScaledTerrainShaderMaterial(const std::string& name, float scale0,
                                                                       float scale1, float scale2, float scale3) {
  auto* callback = new ShaderTerrainCallback(m_Device);
  // scale0 must be above 0, or the callback sends none of the four.
  callback->setScales(scale0, scale1, scale2, scale3);
  return build(name, "main", "main", callback, irr::video::EMT_SOLID);
}

irr::s32 ShaderMaterialFactory_Impl::createVerticalTextureMaterial() {
  // Leaves before the callback is created, so there is nothing to drop.
  if (!m_Driver) return 0;
  irr::ILogger* logger = m_Device ? m_Device->getLogger() : nullptr;
  // Either feature is enough, so the warning needs both to be missing. It is only a log entry: the
  // build below is tried regardless.
  if (logger && !m_Driver->queryFeature(irr::video::EVDF_PIXEL_SHADER_1_1) &&
      !m_Driver->queryFeature(irr::video::EVDF_ARB_FRAGMENT_PROGRAM_1)) {
    logger->log("WARNING: Pixel shaders disabled because of missing driver/hardware support.",
                irr::ELL_INFORMATION);
  }
  if (logger && !m_Driver->queryFeature(irr::video::EVDF_VERTEX_SHADER_1_1) &&
      !m_Driver->queryFeature(irr::video::EVDF_ARB_VERTEX_PROGRAM_1)) {
    logger->log("WARNING: Vertex shaders disabled because of missing driver/hardware support.",
                irr::ELL_INFORMATION);
  }
  auto* callback = new ShaderCallback(m_Device);
  irr::video::IGPUProgrammingServices* gpu = m_Driver->getGPUProgrammingServices();
  irr::s32 result = 0;
  if (gpu) {
    result = gpu->addHighLevelShaderMaterialFromFiles("shaders/vertical_texture.vert", "main",
                                                      irr::video::EVST_VS_1_1, "shaders/vertical_texture.frag",
                                                      "main", irr::video::EPST_PS_1_1, callback,
                                                      irr::video::EMT_SOLID);
    if (result <= 0) {
      reportBuildFailure("vertical_texture");
      result = 0;
    }
  }
  // Needed here as well, since this method does not go through build: it releases the creating
  // reference whether or not the engine kept one.
  callback->drop();
  return result;
}

ShaderMaterialFactory::ShaderMaterialFactory(irr::IrrlichtDevice* device,
                                             const std::shared_ptr<framework::Processing>& processing)
    : m_Impl(std::make_shared<ShaderMaterialFactory_Impl>(device, processing)) {}

}  // namespace framework::irrlicht
