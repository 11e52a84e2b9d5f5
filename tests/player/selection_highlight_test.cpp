// The selection highlight in a scene on the null driver: a wireframe cube
// that selection notices show and the first frame without a notice hides.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/player/SelectableWithRaycastComponent.h"
#include "tests/player/PlayerSceneFixture.h"

namespace selection_highlight_test {

using framework::Vector4d;
using framework::messages::ShowAimMarkerMessage;

// An object that can be moved without telling its components, as a body's
// report to the entity alone would.
class MovableObject : public framework::Entity {
 public:
  using Entity::Entity;
  void moveAlone(const Vector4d& to) { handlePositionMessage(framework::messages::PositionMessage(to)); }
};

class HighlightInScene : public tarvok_test::PlayerSceneFixture {
 protected:
  void SetUp() override {
    PlayerSceneFixture::SetUp();
    object = std::make_shared<MovableObject>(Vector4d(4, 5, 6, 0), processing);
    selectable = std::make_shared<grelk::SelectableWithRaycastComponent>(object, 0.7, offset());
    object->addComponent(selectable);
    // The component and its cube.
    addAndStart(object, 2);
    cube = selectable->getHighlight();
    ASSERT_NE(cube, nullptr);
  }

  struct Seen {
    bool visible = false;
    bool wireframe = false;
    irr::core::vector3df position;
  };
  // Read on the render thread after everything queued there before.
  Seen seen() {
    Seen s;
    onRenderThread([&] {
      irr::scene::ISceneNode* node = engineNode(cube);
      ASSERT_NE(node, nullptr);
      s = {node->isVisible(), node->getMaterial(0).Wireframe, node->getPosition()};
    });
    return s;
  }
  void notice() { object->sendMessage(ShowAimMarkerMessage()); }
  // Where the cube's centre stands from the object's position.
  virtual Vector4d offset() const { return Vector4d(); }

  std::shared_ptr<MovableObject> object;
  std::shared_ptr<grelk::SelectableWithRaycastComponent> selectable;
  grelk::NodePtr cube;
};

TEST_F(HighlightInScene, AFreshObjectShowsAWireframeCubeOfItsSizeOnlyWhenSelected) {
  const Seen fresh = seen();
  EXPECT_FALSE(fresh.visible);
  EXPECT_TRUE(fresh.wireframe);
  EXPECT_EQ(irr::core::vector3df(4, 5, 6), fresh.position);
  bool cubeOfSize = false;
  onRenderThread([&] {
    const irr::core::aabbox3df box = engineNode(cube)->getBoundingBox();
    cubeOfSize = std::abs(box.getExtent().X - 0.7f) < 1e-5f && std::abs(box.getExtent().Y - 0.7f) < 1e-5f;
  });
  EXPECT_TRUE(cubeOfSize);
}

// Each step is a notice ('n') or an entity frame ('f'); after each the cube
// is shown ('+') or hidden ('-').
TEST_F(HighlightInScene, NoticesShowTheCubeAndTheFirstFrameWithoutOneHidesIt) {
  struct Case {
    const char* steps;
    const char* shown;
  };
  const Case cases[] = {
      {"nff", "++-"},          // one notice, two frames
      {"nfnfnfff", "++++++--"},  // a notice between every two frames: no flicker
      {"nnff", "+++-"},        // two notices count as one
      {"ffnf", "--++"},        // nothing shows without a notice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    ASSERT_FALSE(seen().visible);
    const std::string steps = c.steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i] == 'n') {
        notice();
      } else {
        runFrame();
      }
      EXPECT_EQ(c.shown[i] == '+', seen().visible) << "after step " << i + 1;
    }
    // Ends hidden for the next case.
    runFrame();
  }
}

TEST_F(HighlightInScene, ANoticeMovesTheCubeToWhereTheObjectIsNow) {
  object->moveAlone(Vector4d(-1, 2, 9, 0));
  notice();
  const Seen s = seen();
  EXPECT_TRUE(s.visible);
  EXPECT_EQ(irr::core::vector3df(-1, 2, 9), s.position);
}

// An object whose position is its foot (a storehouse) has its cube raised
// by its offset: centred on its position, the cube reached below the floor.
class RaisedHighlightInScene : public HighlightInScene {
 protected:
  Vector4d offset() const override { return Vector4d(0, 0.4, 0, 0); }
};

TEST_F(RaisedHighlightInScene, TheCubeStandsAtTheOffsetFromTheObjectWhereverItIs) {
  EXPECT_EQ(irr::core::vector3df(4, 5.4f, 6), seen().position);
  object->moveAlone(Vector4d(-1, 2, 9, 0));
  notice();
  const Seen s = seen();
  EXPECT_TRUE(s.visible);
  EXPECT_EQ(irr::core::vector3df(-1, 2.4f, 9), s.position);
}

// Notices come on the tool's thread while frames run on the processing
// worker (the sanitizer run checks the flag and the cube's changes for
// races); afterwards the cube still follows notices and frames exactly.
TEST_F(HighlightInScene, NoticesFromAnotherThreadDuringFramesLeaveItWorking) {
  std::thread tool([&] {
    for (int i = 0; i < 200; ++i) notice();
  });
  for (int i = 0; i < 200; ++i) runFrame();
  tool.join();
  runFrame();
  runFrame();
  EXPECT_FALSE(seen().visible) << "two quiet frames hide it";
  notice();
  runFrame();
  EXPECT_TRUE(seen().visible);
  runFrame();
  EXPECT_FALSE(seen().visible);
}

TEST_F(HighlightInScene, TheCubeEndsWithItsObject) {
  processing->removeEntity(object);
  // The cube is one of the object's components: it is shut down with it.
  ASSERT_TRUE(testsupport::waitFor([&] { return cube->getOwner() == nullptr && selectable->getOwner() == nullptr; }));
}

}  // namespace selection_highlight_test
