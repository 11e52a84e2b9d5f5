#pragma once
// The game's Graphics over Irrlicht's null driver on a render worker of its
// own, without the test framework: the benchmarks use it as it is, the tests
// through NullDriverGraphics.h. startGraphics() installs the node factory
// process-wide; stop() takes everything down again, after the caller has let
// go of the entities holding nodes.
#include <memory>

#include "framework/Worker.h"
#include "game/graphics/Graphics.h"
#include "game/scene/NodeFactory.h"
#include "tests/graphics/FakeGraphicsEnvironment.h"

namespace tarvok_test {

class NullDriverGraphicsCore {
 public:
  // False when the Graphics could not be set up.
  bool startGraphics(const std::shared_ptr<framework::Processing>& processing) {
    environment = std::make_shared<FakeGraphicsEnvironment>(processing, irr::video::EDT_NULL);
    gui->start();
    graphics = std::make_shared<grelk::Graphics>(gui, nullptr, environment);
    return graphics->runInit();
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

  std::shared_ptr<FakeGraphicsEnvironment> environment;
  std::shared_ptr<framework::Worker> gui = std::make_shared<framework::Worker>("GUI");
  std::shared_ptr<grelk::Graphics> graphics;
};

}  // namespace tarvok_test
