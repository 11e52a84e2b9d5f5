#pragma once
// A scene factory over the null driver with a running render worker, and an
// entity to hang nodes on: enough for everything that needs no pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "framework/rendering/RenderThreadCall.h"
#include "game/scene/NodeFactory.h"
#include "tests/support/NullDriverScene.h"
#include "tests/support/ProcessingFixture.h"

namespace tarvok_test {

class SceneFixture : public ::testing::Test, protected testsupport::NullDriverScene {
 protected:
  void SetUp() override {
    processing = testsupport::makeProcessing(testsupport::ProcessingStage::Created);
    ASSERT_NO_FATAL_FAILURE(openNullScene(processing));
  }
  void TearDown() override {
    // An initialised entity holds itself through its own handlers until it
    // is shut down, as in the game.
    for (const auto& entity : m_Entities) {
      const int stage = entity->getStage();
      if (stage == framework::LifecycleHooks::Initialised || stage == framework::LifecycleHooks::Started) {
        entity->shutdown();
      }
    }
    m_Entities.clear();
    closeNullScene([this] {
      framework::Processing::releaseCreated();
      processing.reset();
    });
  }

  // Runs work on the render thread and waits: the render worker's queue is
  // empty of everything posted before.
  void onRenderThread(const std::function<void()>& work = [] {}) {
    ASSERT_TRUE(framework::irrlicht::invokeOnRenderThreadAndWait(renderWorker, work));
  }
  std::shared_ptr<framework::Entity> makeEntity() {
    auto entity = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
    m_Entities.push_back(entity);
    return entity;
  }
  irr::scene::ISceneNode* engineNode(const std::shared_ptr<framework::component::NodeComponent>& node) {
    auto irrNode = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(node);
    return irrNode ? irrNode->getSceneNode() : nullptr;
  }
  irr::u32 rootChildren() {
    irr::u32 n = 0;
    onRenderThread([&] { n = device->getSceneManager()->getRootSceneNode()->getChildren().size(); });
    return n;
  }

  std::shared_ptr<framework::Processing> processing;

 private:
  std::vector<std::shared_ptr<framework::Entity>> m_Entities;
};

// The game's node factory installed over the scene factory, and a running
// Processing for entities to join: for world objects that build their own
// nodes in their hooks.
class GameSceneFixture : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    grelk::installNodeFactory(factory);
    testsupport::advanceProcessing(*processing);
  }
  void TearDown() override {
    processing->stop();
    processing->destroy();
    grelk::installNodeFactory(nullptr);
    SceneFixture::TearDown();
  }
};

}  // namespace tarvok_test
