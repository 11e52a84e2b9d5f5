// Terrain materials whose texture layers share a texture are drawn by a
// program that reads those texels once: under OpenGL the frame is the same,
// pixel for pixel, as with the program that reads every layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GlFrameFixture.h"
#include "framework/NodeComponent.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/Material.h"
#include "framework/rendering/ShaderMaterialFactory.h"
#include "framework/rendering/SharedTextureLayers.h"
#include "game/assets/AssetNames.h"
#include "game/graphics/NodeFactory.h"

namespace {

using tarvok_test::GlFrameFixture;
using V = framework::GrelkVector<4, double, 0>;
using NodePtr = std::shared_ptr<framework::component::NodeComponent>;
namespace a = grelk::assets;

class SharedLayersFrame : public GlFrameFixture {
 protected:
  // The engine node of a node the factory made; null if it has none.
  static irr::scene::ISceneNode* sceneNode(const NodePtr& node) {
    const auto irrNode = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(node);
    return irrNode ? irrNode->getSceneNode() : nullptr;
  }

  // The frame's pixels, the scene drawn straight to the screen.
  std::vector<irr::u32> frame() {
    std::vector<irr::u32> pixels;
    onWorld([&] {
      const grelk::GraphicsEngineForTests engine = graphics->engineForTests();
      engine.driver->beginScene(true, true, irr::video::SColor(0xff203040));
      engine.sceneManager->drawAll();
      pixels = testsupport::framePixels(engine.driver);
      engine.driver->endScene();
    });
    return pixels;
  }
};

struct SharingCase {
  const char* program;
  int shaderKind;
  std::uint32_t kind;
  // Layers 0 to 3; an empty name leaves the layer as the material makes it.
  std::array<std::string, 4> layers;
  std::vector<std::string> shared;
};

TEST_F(SharedLayersFrame, ProgramsReadingSharedLayersOnceDrawTheSamePixels) {
  const std::vector<SharingCase> cases = {
      {"shader_terrain", 2, 9101, {a::textureRock3, a::textureRock3, a::textureRock3, ""},
       {"BASE_IS_TOP", "TOP_IS_SIDE"}},
      {"shader_terrain", 2, 9102, {a::textureRockGrass, a::textureRockGrass, a::textureRock3, ""},
       {"BASE_IS_TOP"}},
      {"shader_terrain_vertical_level", 14, 9103,
       {a::textureRockGrass, a::textureDrovenWood, a::textureRock3, a::textureRock3}, {"LEVEL_IS_SIDE"}},
      {"shader_terrain_vertical_level", 14, 9104,
       {a::textureDrovenWood, a::textureDrovenWood, a::textureDrovenWood, a::textureDrovenWood},
       {"BASE_IS_TOP", "TOP_IS_SIDE", "LEVEL_IS_SIDE"}},
  };
  auto camera = std::dynamic_pointer_cast<framework::irrlicht::IrrCameraNode>(grelk::createCameraNode());
  ASSERT_TRUE(camera);
  onWorld([&] {
    irr::scene::ICameraSceneNode* cam = camera->getCamera();
    cam->setPosition(irr::core::vector3df(6, 5, -8));
    cam->setTarget(irr::core::vector3df(0, 0.5, 0));
  });
  for (const SharingCase& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " kind " + std::to_string(c.kind));
    auto material = std::make_shared<framework::Material>(c.layers[0], c.kind);
    framework::MaterialProperties& p = material->getProperties();
    p.shaderOn = true;
    p.shaderKind = c.shaderKind;
    p.layerTextureNames = c.layers;
    // Bands that cross the blocks: top texture on the ground only, the level
    // line across the standing blocks.
    p.topRange = 0.0f;
    p.bottomRange = -1.0f;
    p.levelTop = 2.5f;
    p.levelBottom = -0.5f;
    // A ground, blocks standing in and behind each other, a ball half sunk
    // into the ground: every face direction and a curved surface.
    std::vector<NodePtr> nodes = {
        grelk::createCubeNode(V(0, -0.5, 0, 0), V(12, 0.05, 12, 0), 2.0),
        grelk::createCubeNode(V(0, 1, 0, 0), V(1.5, 1.5, 1.5, 0), 2.0),
        grelk::createCubeNode(V(-1.5, 0.5, 1, 0), V(1, 2, 1, 0), 2.0),
        grelk::createSphereNodeAndWait(V(2, -0.4, -1, 0), 32, nullptr, 1.5),
    };
    for (const NodePtr& node : nodes) node->setMaterial(material, 0);
    onWorld([&] { graphics->frame(); });  // every material built

    std::vector<std::string> sharedSeen;
    irr::s32 fullProgram = 0, sharedProgram = 0;
    onWorld([&] {
      irr::scene::ISceneNode* first = sceneNode(nodes[0]);
      ASSERT_NE(first, nullptr);
      const irr::video::SMaterial& built = first->getMaterial(0);
      sharedSeen = framework::irrlicht::sharedTextureLayers(built);
      sharedProgram = built.MaterialType;
      framework::irrlicht::ShaderMaterialFactory factory(graphics->engineForTests().device, nullptr);
      fullProgram = factory.createTerrainShaderMaterial(c.program, &p.topRange, &p.bottomRange, &p.levelTop,
                                                        &p.levelBottom);
    });
    EXPECT_EQ(sharedSeen, c.shared);
    std::string variant = std::string("shaders/") + c.program;
    for (const std::string& name : c.shared) variant += "_" + name;
    EXPECT_TRUE(std::filesystem::exists(variant + "_opt.frag")) << variant;
    ASSERT_GT(fullProgram, 0);
    ASSERT_GT(sharedProgram, 0);
    ASSERT_NE(sharedProgram, fullProgram) << "the shared layers have a program of their own";

    const std::vector<irr::u32> shared = frame();
    onWorld([&] {
      for (const NodePtr& node : nodes) {
        irr::scene::ISceneNode* engineNode = sceneNode(node);
        ASSERT_NE(engineNode, nullptr);
        engineNode->getMaterial(0).MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(fullProgram);
      }
    });
    const std::vector<irr::u32> full = frame();
    ASSERT_EQ(shared.size(), kWidth * kHeight);
    ASSERT_EQ(full.size(), shared.size());
    const std::set<irr::u32> colours(full.begin(), full.end());
    EXPECT_GT(colours.size(), 200u) << "a textured scene has many colours";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < full.size(); ++i) differing += full[i] != shared[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "pixels changed by reading the shared layers once";

    onWorld([&] {
      for (const NodePtr& node : nodes) {
        if (irr::scene::ISceneNode* engineNode = sceneNode(node)) engineNode->setVisible(false);
      }
    });
  }
}

TEST_F(SharedLayersFrame, LayersAreSharedOnlyWhenTextureAndSamplingAreTheSame) {
  onWorld([&] {
    irr::video::IVideoDriver* driver = graphics->engineForTests().driver;
    irr::video::ITexture* rock = driver->getTexture(a::textureRock3.c_str());
    irr::video::ITexture* grass = driver->getTexture(a::textureRockGrass.c_str());
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(grass, nullptr);
    irr::video::SMaterial m;
    EXPECT_TRUE(framework::irrlicht::sharedTextureLayers(m).empty()) << "layers without textures";
    m.setTexture(0, rock);
    m.setTexture(1, rock);
    m.setTexture(2, grass);
    EXPECT_EQ(framework::irrlicht::sharedTextureLayers(m), std::vector<std::string>{"BASE_IS_TOP"});
    m.TextureLayer[1].TextureWrapU = irr::video::ETC_CLAMP;
    EXPECT_TRUE(framework::irrlicht::sharedTextureLayers(m).empty()) << "sampled differently";
    m.TextureLayer[1].TextureWrapU = irr::video::ETC_REPEAT;
    m.setTexture(3, grass);
    EXPECT_EQ(framework::irrlicht::sharedTextureLayers(m),
              (std::vector<std::string>{"BASE_IS_TOP", "LEVEL_IS_SIDE"}));
  });
}

}  // namespace
