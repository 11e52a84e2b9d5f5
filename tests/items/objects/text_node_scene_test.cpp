// A floating number in a scene (Irrlicht's null driver): a new value takes
// the node that showed the old one away and shows a node of its own.
#include <gtest/gtest.h>

#include <memory>

#include "framework/NodeComponent.h"
#include "game/scene/NodeFactory.h"
#include "game/items/objects/TextNode.h"
#include "tests/graphics/SceneFixture.h"
#include "tests/support/EntityStart.h"
#include "tests/support/WaitFor.h"

namespace text_node_scene_test {

using framework::Vector4d;

class TextNodeInScene : public tarvok_test::GameSceneFixture {
 protected:
  static bool holds(const framework::Entity& entity, const grelk::NodePtr& node) {
    for (const auto& c : entity.getComponents())
      if (c == node) return true;
    return false;
  }
};

TEST_F(TextNodeInScene, ANewValueReplacesTheNodeShowingTheOldOne) {
  auto text = std::make_shared<grelk::TextNode>(Vector4d(1, 2, 3, 0), processing);
  text->setValue(7);
  // Started, and its node has joined it (a component added once the entity
  // is up joins its list at a later frame).
  ASSERT_TRUE(testsupport::addEntityAndWaitUntilStarted(
      *processing, text, [&] { processing->requestFrame(); },
      [&] {
        const grelk::NodePtr node = text->getTextNode();
        return node && holds(*text, node);
      }));
  const grelk::NodePtr seven = text->getTextNode();
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(text->getValue(), 7);

  ASSERT_TRUE(processing->getWorker()->invokeAndWait([&] { text->setValue(12); }));
  const grelk::NodePtr twelve = text->getTextNode();
  ASSERT_NE(twelve, nullptr);
  EXPECT_NE(twelve, seven);
  ASSERT_TRUE(testsupport::waitFor([&] {
    processing->requestFrame();
    return !holds(*text, seven) && holds(*text, twelve);
  })) << "the node showing 7 goes, the one showing 12 stays";
  EXPECT_EQ(text->getValue(), 12);
  processing->removeEntity(text);
}

}  // namespace text_node_scene_test
