// Every shader material of the game, built by the real OpenGL driver from the
// files in run/shaders, then drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "GlTestDevice.h"
#include "LogCapture.h"
#include "framework/Worker.h"
#include "framework/rendering/BackBufferCapture.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "framework/rendering/MaterialFactory.h"
#include "framework/rendering/ShaderMaterialFactory.h"
#include "tests/support/RunFolder.h"

namespace {

using framework::irrlicht::MaterialFactory;
using framework::irrlicht::ShaderMaterialFactory;
using tarvok_test::GlTestDevice;
using tarvok_test::LogCapture;

// A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
// keeps the bytes as they are, so a comparison of two files also sees differences in line endings.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ShaderMaterials : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GL_DEVICE(gl);
    // Both factories are given the device, so they are made here, after the check on it, and not
    // as member initialisers.
    shaders = std::make_unique<ShaderMaterialFactory>(gl.device(), nullptr);
    textures = std::make_unique<MaterialFactory>(gl.device(), nullptr);
  }

  // Draws a lit, textured cube with the material type in front of the camera
  // and answers the distinct colours of the frame's back buffer.
  std::set<irr::u32> drawCube(irr::s32 materialType, irr::video::ITexture* base = nullptr) {
    irr::scene::ISceneManager* smgr = gl.scene();
    // The scene manager is shared by every call in a test. Without this the cubes, cameras and
    // lights of earlier cases would stay in the scene and add their colours to this frame.
    smgr->clear();
    smgr->addCameraSceneNode(nullptr, irr::core::vector3df(0, 1, -4), irr::core::vector3df(0, 0, 0));
    smgr->addLightSceneNode(nullptr, irr::core::vector3df(3, 5, -5), irr::video::SColorf(1, 1, 1), 50.0f);
    irr::scene::IMeshSceneNode* cube = smgr->addCubeSceneNode(2.0f);
    cube->setRotation(irr::core::vector3df(20, 35, 0));
    // `base` replaces layer 0 only; layers 1 to 3 get the same textures whatever the caller
    // passes. All four are set because the shaders differ in how many layers they read.
    irr::video::ITexture* layers[4] = {base ? base : textures->createWoodTexture(), textures->createStripeTexture(),
                                       textures->createGreenBandTexture(), textures->createNoiseTexture()};
    for (irr::u32 i = 0; i < 4; ++i) cube->setMaterialTexture(i, layers[i]);
    cube->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(materialType));
    cube->setMaterialFlag(irr::video::EMF_LIGHTING, true);

    irr::video::IVideoDriver* driver = gl.driver();
    driver->beginScene(true, true, irr::video::SColor(0xff102030));
    smgr->drawAll();
    // The capture sits between drawAll and endScene because endScene presents the frame, after
    // which the back buffer's content can no longer be relied on.
    irr::video::IImage* frame = framework::irrlicht::captureBackBuffer(driver);
    driver->endScene();
    std::set<irr::u32> colours;
    // An empty set fails the callers' colour counts, so a failed capture cannot pass as a drawn
    // frame.
    if (!frame) return colours;
    const auto size = frame->getDimension();
    // Columns and rows 0, 3, 6 and so on are sampled, about one pixel in nine, which is enough for
    // counting colours.
    for (irr::u32 y = 0; y < size.Height; y += 3)
      for (irr::u32 x = 0; x < size.Width; x += 3) colours.insert(frame->getPixel(x, y).color);
    frame->drop();
    return colours;
  }

  // The game's shaders, and their copies, by the names the game uses.
  const testsupport::InRunFolder inRunFolder;
  // Members are destroyed in reverse order of declaration: the factories go before the device they
  // were given, and inRunFolder, declared first, goes last.
  GlTestDevice gl;
  std::unique_ptr<ShaderMaterialFactory> shaders;
  std::unique_ptr<MaterialFactory> textures;
};

TEST_F(ShaderMaterials, EveryGameShaderBuildsWritesItsCopiesAndDraws) {
  struct Case {
    std::string name;
    std::function<irr::s32()> build;
  };
  auto& f = *shaders;
  // The terrain builders take the addresses of these values, so they are named locals that outlive
  // every build and draw of the test.
  const float top = 1000, bottom = -1000, levelTop = 0.5f, levelBottom = -0.5f;
  const std::vector<Case> cases = {
      {"shader_terrain", [&] { return f.createTerrainShaderMaterial("shader_terrain", &top, &bottom, &levelTop, &levelBottom); }},
      {"shader_terrain_vertical_level",
       [&] { return f.createTerrainShaderMaterial("shader_terrain_vertical_level", &top, &bottom, &levelTop, &levelBottom); }},
      {"mix_terrain", [&] { return f.createScaledTerrainShaderMaterial("mix_terrain", 0.125f, 0.25f, 0.5f, 1.0f); }},
      {"vertical_texture", [&] { return f.createTransparentShaderMaterial("vertical_texture"); }},
      {"rotating_texture", [&] { return f.createShaderMaterial("rotating_texture"); }},
      {"rotor", [&] { return f.createShaderMaterial("rotor"); }},
      {"shifting_textures", [&] { return f.createShaderMaterial("shifting_textures"); }},
      {"fire", [&] { return f.createShaderMaterial("fire"); }},
      {"clouds", [&] { return f.createTransparentShaderMaterial("clouds"); }},
      {"sphere_rotating_transparent", [&] { return f.createTransparentShaderMaterial("sphere_rotating_transparent"); }},
      {"rotating_texture_xz", [&] { return f.createShaderMaterial("rotating_texture_xz"); }},
      {"multi_texture", [&] { return f.createShaderMaterial("multi_texture"); }},
      {"vertical_texture_small_objects", [&] { return f.createShaderMaterial("vertical_texture_small_objects"); }},
  };
  std::set<irr::s32> types;
  for (const Case& c : cases) {
    // Copies left by an earlier run would satisfy the comparison below even if this build wrote
    // none.
    std::filesystem::remove("shaders/" + c.name + "_opt.vert");
    std::filesystem::remove("shaders/" + c.name + "_opt.frag");
    // A new capture for each case, started before the build, ties an error line to the shader that
    // caused it.
    LogCapture log;
    const irr::s32 type = c.build();
    EXPECT_GT(type, 0) << c.name;
    EXPECT_FALSE(log.contains("[error]")) << c.name;
    types.insert(type);
    // The optimiser step keeps the program as it is.
    EXPECT_EQ(readFile("shaders/" + c.name + "_opt.vert"), readFile("shaders/" + c.name + ".vert")) << c.name;
    EXPECT_EQ(readFile("shaders/" + c.name + "_opt.frag"), readFile("shaders/" + c.name + ".frag")) << c.name;
    // Clouds are drawn over part of the cube only, from the direction of each
    // point and without the texture.
    const bool clouds = c.name == "clouds";
    const std::set<irr::u32> colours = drawCube(type);
    // The clear colour alone counts as one, so a frame with nothing drawn gives 1 and fails both
    // limits. Clouds need at least 2 colours, the other shaders at least 4.
    EXPECT_GT(colours.size(), clouds ? 1u : 3u) << c.name << ": the cube should show shaded, textured colours";
  }
  // The set drops repeated numbers: if two of the 13 cases got the same type, it would hold 12.
  EXPECT_EQ(types.size(), cases.size()) << "every build makes a new material type";

  // This builder takes no shader name, so it stays out of the table, whose loop finds the files to
  // compare by name.
  const irr::s32 vertical = f.createVerticalTextureMaterial();
  EXPECT_GT(vertical, 0);
  EXPECT_GT(drawCube(vertical).size(), 3u);
}

TEST_F(ShaderMaterials, ProgramsTheDriverRefusesGiveZeroAndAnErrorLine) {
  {
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before the build reads them. Only the fragment source is broken.
    std::ofstream("shaders/refused_by_driver.vert") << "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
    std::ofstream("shaders/refused_by_driver.frag") << "#version 120\nvoid main() { this is not glsl }\n";
  }
  LogCapture log;
  EXPECT_EQ(shaders->createShaderMaterial("refused_by_driver"), 0);
  EXPECT_TRUE(log.contains("[error] Could not build shader material: refused_by_driver"));
  // Removing a file that does not exist is no error, so the list can name the copies whether or
  // not the refused build wrote them.
  for (const char* suffix : {".vert", ".frag", "_opt.vert", "_opt.frag"})
    std::filesystem::remove(std::string("shaders/refused_by_driver") + suffix);
}

TEST_F(ShaderMaterials, MissingSourcesAreNamedAndNoCopyIsWritten) {
  LogCapture log;
  EXPECT_EQ(shaders->createShaderMaterial("no_such_shader"), 0);
  // Both warnings are expected, so the search must go on to the fragment file after the vertex
  // file is not found.
  EXPECT_TRUE(log.contains("[warn ] Could not find shader file: shaders/no_such_shader.vert"));
  EXPECT_TRUE(log.contains("[warn ] Could not find shader file: shaders/no_such_shader.frag"));
  EXPECT_FALSE(std::filesystem::exists("shaders/no_such_shader_opt.vert"));
  EXPECT_FALSE(std::filesystem::exists("shaders/no_such_shader_opt.frag"));
}

}  // namespace

namespace {

// The scene factory's shader cache with a real driver: the device lives on
// the render worker, so every getter runs inline there.
TEST(ShaderMaterialCache, RefusedProgramIsNotCachedAndIsBuiltOnceItCompiles) {
  const testsupport::InRunFolder inRunFolder;
  auto render = std::make_shared<framework::Worker>("RenderThread");
  render->start();
  render->invokeAndWait([&] {
    // The device is a local of the task, so its OpenGL context is created, used and destroyed on
    // the worker's thread. The factory is declared later and is therefore released first.
    GlTestDevice gl;
    REQUIRE_GL_DEVICE(gl);
    auto factory = std::make_shared<framework::irrlicht::IrrlichtFactory>(gl.device(), gl.driver(), render, nullptr);
    // Every getter below uses this one kind, so they all compete for the same cache entry.
    const std::uint32_t kind = 250;
    {
      std::ofstream("shaders/cache_probe.vert") << "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
      std::ofstream("shaders/cache_probe.frag") << "#version 120\nvoid main() { not glsl }\n";
    }
    EXPECT_EQ(factory->getShaderMaterial(kind, "cache_probe"), 0);
    EXPECT_EQ(factory->findShaderMaterial(kind), 0) << "a failed build must not be cached as a material";
    // Opening the stream truncates the broken source. Name and kind stay the same, so a positive
    // result now shows that the earlier failure was not remembered and the files were read again.
    std::ofstream("shaders/cache_probe.frag") << "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    const std::int32_t built = factory->getShaderMaterial(kind, "cache_probe");
    EXPECT_GT(built, 0);
    EXPECT_EQ(factory->findShaderMaterial(kind), built);
    // Whichever getter fills a kind first decides it.
    EXPECT_EQ(factory->getVerticalTextureMaterial(kind), built);
    // The call above left the filled entry alone; here the last argument forces a new build from
    // the same files, which gets a material number of its own.
    EXPECT_NE(factory->getTransparentShaderMaterial(kind, "cache_probe", true), built) << "recreate replaces";
    for (const char* suffix : {".vert", ".frag", "_opt.vert", "_opt.frag"})
      std::filesystem::remove(std::string("shaders/cache_probe") + suffix);
  });
  render->stopAndJoin();
}

}  // namespace
