// The game's models with a lid or a top, drawn as the game draws them (its
// model table, material table and shaders, through the frame's effects,
// OpenGL under Xvfb) and seen from above at a slant: the top catches the
// light from the sky at least as well as the side does, so it must not come
// out darker than half the side's brightness (a top in a black layer, facing
// inwards or sampling a black texel would). The pictures are kept under the
// build folder ("model-lid-screenshots").
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GlFrameFixture.h"
#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/rendering/BackBufferCapture.h"
#include "framework/rendering/EffectHandler.h"
#include "framework/rendering/IrrNode.h"
#include "game/scene/GameAssetHandles.h"
#include "game/scene/NodeFactory.h"

namespace {

namespace fs = std::filesystem;
using tarvok_test::GlFrameFixture;
using V = framework::GrelkVector<4, double, 0>;

struct LidCase {
  const char* name;
  std::shared_ptr<framework::Model> grelk::ModelTable::*model;
  // Points on the model as shares of its bounds (0 to 1 along x, y, z):
  // the middle of its top, and a point of its side that faces the camera.
  irr::core::vector3df top;
  irr::core::vector3df side;
};

// Mean brightness (red + green + blue, 0 to 765) of the pixels within a
// small square around a screen point.
double brightnessAround(irr::video::IImage* image, irr::core::position2di at, int half) {
  const irr::core::dimension2du size = image->getDimension();
  double sum = 0;
  int count = 0;
  for (int y = at.Y - half; y <= at.Y + half; ++y)
    for (int x = at.X - half; x <= at.X + half; ++x) {
      if (x < 0 || y < 0 || x >= static_cast<int>(size.Width) || y >= static_cast<int>(size.Height)) continue;
      const irr::video::SColor c = image->getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y));
      sum += c.getRed() + c.getGreen() + c.getBlue();
      ++count;
    }
  return count ? sum / count : 0.0;
}

class ModelLids : public GlFrameFixture {
 protected:
  void TearDown() override {
    for (const auto& entity : m_Owners) {
      const int stage = entity->getStage();
      if (stage == framework::LifecycleHooks::Initialised || stage == framework::LifecycleHooks::Started) {
        entity->shutdown();
      }
    }
    m_Owners.clear();
    GlFrameFixture::TearDown();
  }

  // The model's node as the game makes it for an entity, built and dressed.
  irr::scene::ISceneNode* showModel(const std::shared_ptr<framework::Model>& model) {
    auto owner = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
    m_Owners.push_back(owner);
    const grelk::NodePtr node = grelk::createModelNodeFor(owner, V(0, 0, 0, 0), V(1, 1, 1, 0), model);
    onWorld();  // built, dressed and attached
    onWorld([&] { graphics->frame(); });  // every material's program built
    auto irrNode = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(node);
    return irrNode ? irrNode->getSceneNode() : nullptr;
  }

  std::vector<std::shared_ptr<framework::Entity>> m_Owners;
};

TEST_F(ModelLids, TopsAreLitLikeTheSides) {
  const LidCase cases[] = {
      {"fuel_barrel", &grelk::ModelTable::modelBarrel, {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 1.0f}},
      {"crate", &grelk::ModelTable::modelBox, {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 1.0f}},
      {"wood_plank", &grelk::ModelTable::modelWoodPlank, {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 1.0f}},
      {"metal_cylinder", &grelk::ModelTable::modelCylinder, {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 1.0f}},
      // The storehouse's top is its roof; its wall stands inside the eaves.
      {"storehouse", &grelk::ModelTable::modelWoodenTower, {0.5f, 0.9f, 0.6f}, {0.5f, 0.5f, 0.86f}},
  };
  const std::shared_ptr<const grelk::GameAssetHandles> handles = graphics->getAssetHandles();
  ASSERT_TRUE(handles);
  const fs::path kept = fs::path(TARVOK_RUN_FOLDER).parent_path() / "model-lid-screenshots";
  std::error_code ignored;
  fs::create_directories(kept, ignored);
  auto camera = std::dynamic_pointer_cast<framework::irrlicht::IrrCameraNode>(grelk::createCameraNode());
  ASSERT_TRUE(camera);

  for (const LidCase& c : cases) {
    SCOPED_TRACE(c.name);
    irr::scene::ISceneNode* node = showModel(handles->models.*c.model);
    ASSERT_NE(node, nullptr);
    double top = 0, side = 0;
    onWorld([&] {
      const grelk::GraphicsEngineForTests engine = graphics->engineForTests();
      for (irr::scene::ISceneNode* other : engine.sceneManager->getRootSceneNode()->getChildren())
        if (other->getType() == irr::scene::ESNT_ANIMATED_MESH) other->setVisible(other == node);
      node->updateAbsolutePosition();
      const irr::core::aabbox3df box = node->getTransformedBoundingBox();
      const irr::core::vector3df extent = box.getExtent();
      const auto at = [&](irr::core::vector3df share) { return box.MinEdge + extent * share; };
      // From above and in front, as a player standing by it looks down.
      irr::scene::ICameraSceneNode* cam = camera->getCamera();
      cam->setNearValue(0.01f);  // close by, as the player's own camera sees
      const float reach = extent.getLength() * 0.7f;
      cam->setPosition(box.getCenter() + irr::core::vector3df(0, 1.3f, 1.0f) * reach);
      cam->setTarget(box.getCenter());
      cam->updateAbsolutePosition();
      engine.sceneManager->setActiveCamera(cam);

      engine.driver->beginScene(true, true, irr::video::SColor(0xff203040));
      engine.effectHandler->update();
      irr::video::IImage* image = framework::irrlicht::captureBackBuffer(engine.driver);
      engine.driver->endScene();
      ASSERT_NE(image, nullptr);
      irr::scene::ISceneCollisionManager* screen = engine.sceneManager->getSceneCollisionManager();
      top = brightnessAround(image, screen->getScreenCoordinatesFrom3DPosition(at(c.top), cam), 3);
      side = brightnessAround(image, screen->getScreenCoordinatesFrom3DPosition(at(c.side), cam), 3);
      engine.driver->writeImageToFile(image, (kept / (std::string(c.name) + ".png")).c_str());
      image->drop();
    });
    EXPECT_GT(side, 60.0) << "the side is in view and lit";
    EXPECT_GT(top, side * 0.5) << "top " << top << ", side " << side << ": the top is drawn darker than its side";
  }
}

}  // namespace
