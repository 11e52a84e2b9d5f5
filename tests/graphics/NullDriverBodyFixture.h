#pragma once
// The real physics world and Processing (components_test::BodyFixture) with
// the game's Graphics over the null driver, for entities that make scene
// nodes and bodies. The program clock stands at kStart after the Graphics
// set-up (which starts it afresh); entities are brought up by real frames.
#include <gtest/gtest.h>

#include <memory>

#include "components/BodyTestSupport.h"
#include "graphics/NullDriverGraphics.h"
#include "tests/support/EntityStart.h"

namespace tarvok_test {

class NullDriverBodyFixture : public components_test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    scene.start(processing);
    clock.set(kStart);
  }
  // The entities let go of their nodes before the scene goes.
  void dropBodyHandles() override {
    entities.clear();
    scene.stop();
  }

  // Adds the entity and runs frames until it has started (a model node is
  // built on the render worker first).
  void bringUp(const std::shared_ptr<framework::Entity>& entity) {
    entities.push_back(entity);
    EXPECT_TRUE(testsupport::addEntityAndWaitUntilStarted(*processing, entity, [this] {
      frame();
      drainWorld();
    })) << "the entity never started";
  }

  NullDriverGraphics scene;
};

}  // namespace tarvok_test
