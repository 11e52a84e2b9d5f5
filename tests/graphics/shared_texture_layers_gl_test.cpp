// Terrain materials whose texture layers share a texture are drawn by a
// program that reads those texels once: under OpenGL the frame is the same,
// pixel for pixel, as with the program that reads every layer. And the
// terrain program's side reads, skipped where a pixel shows only the top
// texture, leave the frame as it is with every plane read everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GlFrameFixture.h"
#include "framework/NodeComponent.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/Material.h"
#include "framework/rendering/ShaderMaterialFactory.h"
#include "framework/rendering/SharedTextureLayers.h"
#include "game/assets/AssetNames.h"
#include "game/scene/NodeFactory.h"
#include "tests/support/TerrainProgramFiles.h"

namespace {

using tarvok_test::GlFrameFixture;
using V = framework::GrelkVector<4, double, 0>;
using NodePtr = std::shared_ptr<framework::component::NodeComponent>;
namespace a = grelk::assets;

struct SharingCase {
  const char* program;
  int shaderKind;
  std::uint32_t kind;
  // Layers 0 to 3; an empty name leaves the layer as the material makes it.
  std::array<std::string, 4> layers;
  std::vector<std::string> shared;
};

// `shader_terrain` with no layer shared, with texture 0 being texture 1,
// and with all three one texture (the top is the side's plane from above);
// material kinds from `firstKind` on.
std::vector<SharingCase> terrainLayerCases(std::uint32_t firstKind) {
  return {
      {"shader_terrain", 2, firstKind, {a::textureDrovenWood, a::textureRockGrass, a::textureRock3, ""}, {}},
      {"shader_terrain", 2, firstKind + 1, {a::textureRockGrass, a::textureRockGrass, a::textureRock3, ""},
       {"BASE_IS_TOP"}},
      {"shader_terrain", 2, firstKind + 2, {a::textureRock3, a::textureRock3, a::textureRock3, ""},
       {"BASE_IS_TOP", "TOP_IS_SIDE"}},
  };
}

class SharedLayersFrame : public GlFrameFixture {
 protected:
  void SetUp() override {
    GlFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    m_Camera = std::dynamic_pointer_cast<framework::irrlicht::IrrCameraNode>(grelk::createCameraNode());
    ASSERT_TRUE(m_Camera);
    onWorld([&] {
      irr::scene::ICameraSceneNode* cam = m_Camera->getCamera();
      cam->setPosition(irr::core::vector3df(6, 5, -8));
      cam->setTarget(irr::core::vector3df(0, 0.5, 0));
    });
  }

  // The engine node of a node the factory made; null if it has none.
  static irr::scene::ISceneNode* sceneNode(const NodePtr& node) {
    const auto irrNode = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(node);
    return irrNode ? irrNode->getSceneNode() : nullptr;
  }

  // A ground, blocks standing in and behind each other, a ball half sunk
  // into the ground (every face direction and a curved surface), all of the
  // case's material, its programs built. The top texture on every face that
  // looks up, so the ball's shoulder blends it into the sides; the level
  // line across the standing blocks.
  std::vector<NodePtr> showScene(const SharingCase& c, framework::MaterialProperties& p) {
    auto material = std::make_shared<framework::Material>(c.layers[0], c.kind);
    framework::MaterialProperties& properties = material->getProperties();
    properties.shaderOn = true;
    properties.shaderKind = c.shaderKind;
    properties.layerTextureNames = c.layers;
    properties.topRange = 3.0f;
    properties.bottomRange = -1.0f;
    properties.levelTop = 2.5f;
    properties.levelBottom = -0.5f;
    p = properties;
    std::vector<NodePtr> nodes = {
        grelk::createCubeNode(V(0, -0.5, 0, 0), V(12, 0.05, 12, 0), 2.0),
        grelk::createCubeNode(V(0, 1, 0, 0), V(1.5, 1.5, 1.5, 0), 2.0),
        grelk::createCubeNode(V(-1.5, 0.5, 1, 0), V(1, 2, 1, 0), 2.0),
        grelk::createSphereNodeAndWait(V(2, -0.4, -1, 0), 32, nullptr, 1.5),
    };
    for (const NodePtr& node : nodes) node->setMaterial(material, 0);
    onWorld([&] { graphics->frame(); });  // every material built
    return nodes;
  }

  // The program the game built for the scene and the names of its shared
  // layers.
  std::pair<irr::s32, std::vector<std::string>> builtProgram(const std::vector<NodePtr>& nodes) {
    std::pair<irr::s32, std::vector<std::string>> built{0, {}};
    onWorld([&] {
      irr::scene::ISceneNode* first = sceneNode(nodes[0]);
      ASSERT_NE(first, nullptr);
      built = {first->getMaterial(0).MaterialType, framework::irrlicht::sharedTextureLayers(first->getMaterial(0))};
    });
    return built;
  }

  // The case's program built with these names.
  irr::s32 buildProgram(const SharingCase& c, const framework::MaterialProperties& p,
                        const std::vector<std::string>& defines) {
    irr::s32 program = 0;
    onWorld([&] {
      framework::irrlicht::ShaderMaterialFactory factory(graphics->engineForTests().device, nullptr);
      program = factory.createTerrainShaderMaterial(c.program, &p.topRange, &p.bottomRange, &p.levelTop,
                                                    &p.levelBottom, defines);
    });
    return program;
  }

  // The frame's pixels, the scene drawn straight to the screen by `program`.
  std::vector<irr::u32> frameWith(const std::vector<NodePtr>& nodes, irr::s32 program) {
    std::vector<irr::u32> pixels;
    onWorld([&] {
      for (const NodePtr& node : nodes) {
        irr::scene::ISceneNode* engineNode = sceneNode(node);
        ASSERT_NE(engineNode, nullptr);
        engineNode->getMaterial(0).MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(program);
      }
      const grelk::GraphicsEngineForTests engine = graphics->engineForTests();
      engine.driver->beginScene(true, true, irr::video::SColor(0xff203040));
      engine.sceneManager->drawAll();
      pixels = testsupport::framePixels(engine.driver);
      engine.driver->endScene();
    });
    return pixels;
  }

  void hide(const std::vector<NodePtr>& nodes) {
    onWorld([&] {
      for (const NodePtr& node : nodes) {
        if (irr::scene::ISceneNode* engineNode = sceneNode(node)) engineNode->setVisible(false);
      }
    });
  }

  // Pixels whose largest channel difference exceeds `tolerance`, after
  // checking that both are whole frames of a textured scene.
  static std::size_t differingPixels(const std::vector<irr::u32>& a, const std::vector<irr::u32>& b, int tolerance) {
    EXPECT_EQ(a.size(), kWidth * kHeight);
    EXPECT_EQ(b.size(), a.size());
    const std::set<irr::u32> colours(a.begin(), a.end());
    EXPECT_GT(colours.size(), 200u) << "a textured scene has many colours";
    return testsupport::frameDifference(a, b, tolerance).differing;
  }

  std::shared_ptr<framework::irrlicht::IrrCameraNode> m_Camera;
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
  for (const SharingCase& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " kind " + std::to_string(c.kind));
    framework::MaterialProperties p;
    const std::vector<NodePtr> nodes = showScene(c, p);
    const auto [sharedProgram, sharedSeen] = builtProgram(nodes);
    const irr::s32 fullProgram = buildProgram(c, p, {});
    EXPECT_EQ(sharedSeen, c.shared);
    std::string variant = std::string("shaders/") + c.program;
    for (const std::string& name : c.shared) variant += "_" + name;
    EXPECT_TRUE(std::filesystem::exists(variant + "_opt.frag")) << variant;
    ASSERT_GT(fullProgram, 0);
    ASSERT_GT(sharedProgram, 0);
    ASSERT_NE(sharedProgram, fullProgram) << "the shared layers have a program of their own";

    const std::vector<irr::u32> shared = frameWith(nodes, sharedProgram);
    const std::vector<irr::u32> full = frameWith(nodes, fullProgram);
    EXPECT_EQ(differingPixels(full, shared, 0), 0u) << "pixels changed by reading the shared layers once";
    hide(nodes);
  }
}

// The ground shows only the top texture (its side reads are skipped), the
// blocks' walls only the side texture, the ball's shoulder both; with no
// layer shared, and with the top being the side texture's plane from above.
// Skipping a read that a pixel needs changes whole patches (the blend band,
// the top itself); only the last rounding of a blend may differ by one step.
TEST_F(SharedLayersFrame, SkippedSideReadsLeaveThePixels) {
  for (const SharingCase& c : terrainLayerCases(9111)) {
    SCOPED_TRACE(std::string(c.program) + " kind " + std::to_string(c.kind));
    framework::MaterialProperties p;
    const std::vector<NodePtr> nodes = showScene(c, p);
    const auto [skipping, shared] = builtProgram(nodes);
    EXPECT_EQ(shared, c.shared);
    std::vector<std::string> everyPlane = shared;
    everyPlane.push_back("READ_EVERY_PLANE");
    const irr::s32 reading = buildProgram(c, p, everyPlane);
    ASSERT_GT(skipping, 0);
    ASSERT_GT(reading, 0);
    ASSERT_NE(skipping, reading);

    const std::vector<irr::u32> skipped = frameWith(nodes, skipping);
    const std::vector<irr::u32> read = frameWith(nodes, reading);
    EXPECT_EQ(differingPixels(read, skipped, 1), 0u) << "pixels changed by skipping side reads";
    hide(nodes);
  }
}

// The terrain's look as a plain program draws it: every plane of the side
// texture read in every pixel, each read with its own gradient.
constexpr const char* kPlainTerrainFragment = R"(#version 120
uniform sampler2D myTexture0;
uniform sampler2D myTexture1;
uniform sampler2D myTexture2;
uniform float ambientLightEnabled;
uniform float topRange;
uniform float bottomRange;
varying vec3 worldPosition;
varying vec3 worldNormal;
varying float diffuse;
varying float blend;

void main()
{
    vec3 weights = abs(normalize(worldNormal));
    weights /= (weights.x + weights.y + weights.z);
    vec3 position = worldPosition * 0.25;
    vec4 side = texture2D(myTexture2, position.zy) * weights.x + texture2D(myTexture2, position.xz) * weights.y +
                texture2D(myTexture2, position.xy) * weights.z;
    vec4 top = texture2D(myTexture1, position.xz);
    vec4 base = texture2D(myTexture0, position.xz);
    float inRange = step(bottomRange, worldPosition.y) * step(worldPosition.y, topRange);
    float upness = smoothstep(0.55, 0.8, normalize(worldNormal).y) * inRange;
    vec4 colour = mix(mix(side, top, upness), base, 0.15);
    float shade = ambientLightEnabled < 0.5 ? 1.0 : 0.5 + 0.5 * diffuse;
    gl_FragColor = vec4(colour.rgb * shade, blend);
}
)";

// Against the plain program the game's terrain program may round a texture
// level the other way where a pixel's level lies on the boundary (a read
// with gradients given works them out in another order): a few scattered
// pixels. A wrong plane, weight or gradient changes whole faces.
TEST_F(SharedLayersFrame, KeepsTheLookOfThePlainTriplanarProgram) {
  const char* plainName = "plain_terrain_look_test";
  ASSERT_TRUE(testsupport::writeTerrainProgram(plainName, kPlainTerrainFragment))
      << "the plain program could not be written";
  for (const SharingCase& c : terrainLayerCases(9121)) {
    SCOPED_TRACE(std::string(c.program) + " kind " + std::to_string(c.kind));
    framework::MaterialProperties p;
    const std::vector<NodePtr> nodes = showScene(c, p);
    const irr::s32 game = builtProgram(nodes).first;
    const irr::s32 plain = buildProgram(SharingCase{plainName, c.shaderKind, c.kind, c.layers, {}}, p, {});
    ASSERT_GT(game, 0);
    ASSERT_GT(plain, 0);
    const std::vector<irr::u32> drawn = frameWith(nodes, game);
    const std::vector<irr::u32> plainly = frameWith(nodes, plain);
    EXPECT_LE(differingPixels(plainly, drawn, 1), kWidth * kHeight / 200) << "more than scattered pixels changed";
    hide(nodes);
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
