// The floating count over its owner: rebuilt only for a new count, moved
// with its owner only once it has started, and gone with the component.
#include <gtest/gtest.h>

#include <memory>

#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/items/objects/TextNode.h"
#include "game/weapons/catapult/TextNodeComponent.h"
#include "weapons/WeaponsTestSupport.h"

namespace text_node_component_test {

using framework::Vector4d;
namespace m = framework::messages;

class TextNodeComponentScene : public weapons_test::WeaponsScene {
 protected:
  const Vector4d kOwnerAt{4.0, 20.0, -3.0, 0.0};
  const Vector4d kOffset{0.0, 1.5, 0.0, 0.0};

  void dropBodyHandles() override {
    owner.reset();
    component.reset();
    WeaponsScene::dropBodyHandles();
  }
  // The owner with the component, added to the processing and brought up
  // by one frame; its text node is then on its way into the world.
  void addOwner() {
    owner = makeEntity(kOwnerAt);
    component = std::make_shared<grelk::TextNodeComponent>(owner, kOffset);
    owner->addComponent(component);
    addEntity(owner);
    ASSERT_TRUE(component->getTextNode());
  }
  void untilTextNodeStarted() {
    const auto text = component->getTextNode();
    ASSERT_TRUE(testsupport::waitFor([&] {
      frame();
      return text->getStage() == framework::LifecycleHooks::Started;
    }));
  }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<grelk::TextNodeComponent> component;
};

TEST_F(TextNodeComponentScene, TheSameCountTwiceRebuildsTheTextOnce) {
  addOwner();
  untilTextNodeStarted();
  const auto text = component->getTextNode();
  const grelk::NodePtr shownFirst = text->getTextNode();
  ASSERT_TRUE(shownFirst);
  EXPECT_EQ(0, text->getValue());

  owner->sendMessage(grelk::InventoryTotalMessage(5));
  const grelk::NodePtr shownFive = text->getTextNode();
  EXPECT_NE(shownFirst, shownFive) << "a new count builds a new text";
  EXPECT_EQ(5, text->getValue());
  owner->sendMessage(grelk::InventoryTotalMessage(5));
  EXPECT_EQ(shownFive, text->getTextNode()) << "the same count again changes nothing";
  EXPECT_EQ(5, component->getLastCount());

  owner->sendMessage(grelk::InventoryTotalMessage(0));
  EXPECT_NE(shownFive, text->getTextNode());
  EXPECT_EQ(0, text->getValue());
}

TEST_F(TextNodeComponentScene, AMoveBeforeTheTextNodeStartedIsDroppedAndTheNextOneFollows) {
  addOwner();
  const auto text = component->getTextNode();
  // Held back once initialised: it hears moves, but has not started.
  text->setReady(false);
  frame();
  ASSERT_EQ(framework::LifecycleHooks::Initialised, text->getStage());
  owner->sendMessage(m::PositionMessage(1.0, Vector4d(50.0, 50.0, 50.0, 0.0)));
  text->setReady(true);
  untilTextNodeStarted();
  components_test::expectVector(kOwnerAt, text->getPosition());

  const Vector4d movedTo(-7.0, 30.0, 2.0, 0.0);
  owner->sendMessage(m::PositionMessage(1.0, movedTo));
  components_test::expectVector(movedTo + kOffset, text->getPosition());
}

TEST_F(TextNodeComponentScene, StoppingTheComponentTakesTheTextNodeOutOfTheWorld) {
  addOwner();
  untilTextNodeStarted();
  const auto text = component->getTextNode();
  ASSERT_TRUE(listed(text));
  owner->removeComponent(component);
  EXPECT_TRUE(testsupport::waitFor([&] {
    frame();
    return !listed(text);
  }));
  EXPECT_TRUE(listed(owner)) << "only the text goes";
}

}  // namespace text_node_component_test
