#pragma once
// The game's Graphics over Irrlicht's null driver on a render worker of its
// own, for tests of entities that make scene nodes (billboards, particle
// systems, model nodes) without a display. start() installs the node
// factory process-wide; stop() takes everything down again, after the test
// has let go of the entities holding nodes.
#include <gtest/gtest.h>

#include <memory>

#include "framework/Worker.h"
#include "game/graphics/Graphics.h"
#include "game/graphics/NodeFactory.h"
#include "graphics/FakeGraphicsEnvironment.h"

namespace tarvok_test {

class NullDriverGraphics {
 public:
  void start(const std::shared_ptr<framework::Processing>& processing) {
    environment = std::make_shared<FakeGraphicsEnvironment>(processing, irr::video::EDT_NULL);
    gui->start();
    graphics = std::make_shared<grelk::Graphics>(gui, nullptr, environment);
    ASSERT_TRUE(graphics->runInit());
  }
  void stop() {
    if (!graphics) return;
    graphics->runStop();
    graphics->runDestroy();
    gui->stopAndJoin();
    graphics.reset();
    // The factory holds the processing.
    grelk::installNodeFactory(nullptr);
    environment.reset();
  }
  // Everything queued on the render worker so far has run.
  void drain() { ASSERT_TRUE(gui->invokeAndWait([] {})); }

  std::shared_ptr<FakeGraphicsEnvironment> environment;
  std::shared_ptr<framework::Worker> gui = std::make_shared<framework::Worker>("GUI");
  std::shared_ptr<grelk::Graphics> graphics;
};

}  // namespace tarvok_test
