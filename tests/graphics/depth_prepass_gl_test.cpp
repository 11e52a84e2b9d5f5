// The terrain's depth pre-pass under OpenGL: a frame of overlapping terrain
// meshes (the game's terrain programs, surfaces crossing each other and
// hiding each other) looks the same with the pre-pass as without it, with
// the effects on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "GlFrameFixture.h"
#include "framework/NodeComponent.h"
#include "framework/rendering/EffectHandler.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/Material.h"
#include "game/scene/DepthPrepass.h"
#include "game/scene/NodeFactory.h"

namespace {

using tarvok_test::GlFrameFixture;
using V = framework::GrelkVector<4, double, 0>;
using NodePtr = std::shared_ptr<framework::component::NodeComponent>;

class DepthPrepassFrame : public GlFrameFixture {
 protected:
  std::shared_ptr<framework::Material> terrainMaterial(std::uint32_t kind, int shaderKind) {
    auto material = std::make_shared<framework::Material>(kind);
    material->getProperties().shaderOn = true;
    material->getProperties().shaderKind = shaderKind;
    return material;
  }

  // A node the pre-pass takes for terrain.
  NodePtr terrain(NodePtr node, int shaderKind) {
    node->setMaterial(terrainMaterial(7, shaderKind), 0);
    onWorld([&] {
      auto irrNode = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(node);
      irrNode->getSceneNode()->setID(grelk::kTerrainNodeId);
    });
    return node;
  }

  grelk::DepthPrepass* prepass() {
    irr::scene::ISceneNode* node =
        graphics->engineForTests().sceneManager->getSceneNodeFromId(grelk::kDepthPrepassNodeId);
    return static_cast<grelk::DepthPrepass*>(node);
  }

  // The frame's pixels with the pre-pass on or off, through the effects or
  // straight to the screen.
  std::vector<irr::u32> frame(bool withPrepass, bool effects) {
    std::vector<irr::u32> pixels;
    onWorld([&] {
      grelk::DepthPrepass* node = prepass();
      ASSERT_NE(node, nullptr) << "the frame renderer puts the pre-pass into the scene";
      node->setVisible(withPrepass);
      const grelk::GraphicsEngineForTests engine = graphics->engineForTests();
      engine.driver->beginScene(true, true, irr::video::SColor(0xff203040));
      if (effects) engine.effectHandler->update();
      else engine.sceneManager->drawAll();
      pixels = testsupport::framePixels(engine.driver);
      engine.driver->endScene();
      if (withPrepass) {
        EXPECT_GE(node->getLastNodeCount(), 3u) << "the pre-pass drew the terrain in view";
      }
      node->setVisible(true);
    });
    return pixels;
  }
};

TEST_F(DepthPrepassFrame, OverlappingTerrainLooksTheSameWithAndWithoutThePrepass) {
  auto camera = std::dynamic_pointer_cast<framework::irrlicht::IrrCameraNode>(grelk::createCameraNode());
  ASSERT_TRUE(camera);
  // A ground, blocks standing in and behind each other, a ball half sunk
  // into the ground: surfaces that hide and cross each other, through the
  // terrain's programs (triplanar terrain and multi-texture).
  std::vector<NodePtr> nodes = {
      terrain(grelk::createCubeNode(V(0, -0.5, 0, 0), V(12, 0.05, 12, 0), 2.0), 2),
      terrain(grelk::createCubeNode(V(0, 1, 0, 0), V(1.5, 1.5, 1.5, 0), 2.0), 2),
      terrain(grelk::createCubeNode(V(0.8, 1.2, 2.5, 0), V(1.5, 1.5, 1.5, 0), 2.0), 13),
      terrain(grelk::createCubeNode(V(-1.5, 0.5, 1, 0), V(1, 2, 1, 0), 2.0), 2),
      terrain(grelk::createSphereNodeAndWait(V(2, -0.4, -1, 0), 32, nullptr, 1.5), 2),
  };
  onWorld([&] {
    irr::scene::ICameraSceneNode* cam = camera->getCamera();
    cam->setPosition(irr::core::vector3df(6, 5, -8));
    cam->setTarget(irr::core::vector3df(0, 0.5, 0));
  });
  onWorld([&] { graphics->frame(); });  // every material built, the pre-pass in the scene

  for (const bool effects : {false, true}) {
    const std::vector<irr::u32> without = frame(false, effects);
    const std::vector<irr::u32> with = frame(true, effects);
    ASSERT_EQ(without.size(), kWidth * kHeight);
    ASSERT_EQ(with.size(), without.size());
    const std::set<irr::u32> colours(without.begin(), without.end());
    ASSERT_GT(colours.size(), 50u) << "a textured scene has many colours (effects " << effects << ")";
    const testsupport::FrameDifference difference = testsupport::frameDifference(with, without, 1);
    EXPECT_EQ(difference.differing, 0u) << "pixels changed by the pre-pass (effects " << effects << "), most by "
                                        << difference.largest;
  }
}

}  // namespace
