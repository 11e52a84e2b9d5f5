// A paired portal in a scene (Irrlicht's null driver) shows its glowing
// look on its two mesh buffers: the glow over the lit floor.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/Gamestate.h"
#include "game/scene/NodeFactory.h"
#include "game/items/objects/Portal.h"
#include "tests/graphics/SceneFixture.h"
#include "tests/support/RunFolder.h"
#include "tests/support/WaitFor.h"

namespace portal_scene_test {

using framework::Vector4d;

// Runs two portals with real scene nodes and reads back the textures that the engine holds for
// them. The portals pair over requested frames on the processing, while the materials are read on
// the render thread, so the test waits for each side in turn. The player and the processing are
// shared through the global Gamestate, which is filled for the test and cleared afterwards.
class PortalInScene : public tarvok_test::GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    grelk::Gamestate::get().setProcessing(processing);
  }
  void TearDown() override {
    // Cleared before the base fixture ends, so the global state does not keep this test's player
    // or processing for the next test.
    grelk::Gamestate::get().setPlayer(nullptr);
    grelk::Gamestate::get().setProcessing(nullptr);
    GameSceneFixture::TearDown();
  }
  // The texture of the engine node's material, as its file name.
  std::string textureOf(const grelk::NodePtr& node, irr::u32 material) {
    std::string name;
    // The lambda writes to a local by reference, so this relies on the call returning only after
    // the lambda has run.
    onRenderThread([&] {
      irr::scene::ISceneNode* engine = engineNode(node);
      // A missing node, a material index out of range or an unset texture all leave the name
      // empty, which matches no expected ending.
      if (!engine || material >= engine->getMaterialCount()) return;
      irr::video::ITexture* texture = engine->getMaterial(material).getTexture(0);
      if (texture) name = texture->getName().getPath().c_str();
    });
    return name;
  }
  testsupport::InRunFolder m_InRunFolder;
};

TEST_F(PortalInScene, APairedPortalGlowsOnBothOfItsBuffers) {
  grelk::Gamestate::get().setPlayer(makeEntity());
  auto a = std::make_shared<grelk::Portal>(Vector4d(0, 0, 0, 0));
  auto b = std::make_shared<grelk::Portal>(Vector4d(6, 0, 0, 0));
  processing->addEntity(a);
  processing->addEntity(b);
  ASSERT_TRUE(testsupport::waitFor([&] {
    processing->requestFrame();
    return a->isGlowing() && b->isGlowing();
  }));
  ASSERT_NE(a->getNode(), nullptr);
  const auto endsWith = [](const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned and would wrap for a short
    // text. For media/portal_bottom.png the comparison starts at 23 - 17 = 6; the idle
    // portal_bottom_inactive.png does not match.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  };
  // Glowing is already true on the portal's side, but the engine's material may follow later, so
  // this is polled. Material 1 is the floor and material 0 the glow.
  ASSERT_TRUE(testsupport::waitFor([&] { return endsWith(textureOf(a->getNode(), 1), "portal_bottom.png"); }))
      << "the floor is lit: " << textureOf(a->getNode(), 1);
  EXPECT_TRUE(endsWith(textureOf(a->getNode(), 0), "portal_glow.png")) << textureOf(a->getNode(), 0);
  processing->removeEntity(a);
  processing->removeEntity(b);
}

}  // namespace portal_scene_test
