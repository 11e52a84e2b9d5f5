#pragma once
// Bringing an entity up in a test. An entity may start only in a later frame
// than the one that adds it (its model node is built on the render thread,
// for one), and a message sent to it before it has started finds no handler,
// so a test that talks to it first waits until it has started.
#include <functional>
#include <memory>

#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/Processing.h"
#include "tests/support/WaitFor.h"

namespace testsupport {

// Adds the entity and runs frames until it has started and, when given,
// `alsoReady` holds (a part that joins the entity in a frame after its
// start, say). runFrame is one frame as the fixture runs it, with whatever
// must follow it (a drain of the workers the entity waits for). False when
// it never got there.
inline bool addEntityAndWaitUntilStarted(framework::Processing& processing,
                                         const std::shared_ptr<framework::Entity>& entity,
                                         const std::function<void()>& runFrame,
                                         const std::function<bool()>& alsoReady = {}) {
  processing.addEntity(entity);
  return waitFor([&] {
    runFrame();
    return entity->getStage() == framework::LifecycleHooks::Started && (!alsoReady || alsoReady());
  });
}

}  // namespace testsupport
