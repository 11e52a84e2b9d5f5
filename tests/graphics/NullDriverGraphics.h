#pragma once
// The game's Graphics over Irrlicht's null driver on a render worker of its
// own, for tests of entities that make scene nodes (billboards, particle
// systems, model nodes) without a display. start() installs the node
// factory process-wide; stop() takes everything down again, after the test
// has let go of the entities holding nodes.
#include <gtest/gtest.h>

#include <memory>

#include "tests/graphics/NullDriverGraphicsCore.h"

namespace tarvok_test {

class NullDriverGraphics : public NullDriverGraphicsCore {
 public:
  void start(const std::shared_ptr<framework::Processing>& processing) { ASSERT_TRUE(startGraphics(processing)); }
  // Everything queued on the render worker so far has run.
  void drain() { ASSERT_TRUE(gui->invokeAndWait([] {})); }
};

}  // namespace tarvok_test
