#pragma once
// A closest-hit ray through the running game's physics world, asked the way
// the game asks it (a raycast request on the processing's bus) and waited
// for with the tests' patience. Header-only.
#include <future>
#include <memory>

#include "framework/Processing.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "tests/support/WaitFor.h"

namespace testsupport {

// False when the ray hits nothing or no answer came; hit is the point hit.
inline bool castPhysicsRay(framework::Processing& bus, const framework::Vector4d& from,
                           const framework::Vector4d& to, framework::Vector4d& hit) {
  auto promise = std::make_shared<std::promise<framework::messages::RaycastResultMessage>>();
  auto answer = promise->get_future();
  framework::messages::RaycastDataMessage::Reply reply([promise](const framework::messages::RaycastResultMessage& result) {
    try {
      promise->set_value(result);
    } catch (const std::future_error&) {
      // A second answer changes nothing.
    }
  });
  bus.send(framework::messages::RaycastDataMessage(from, to, nullptr, reply));
  if (answer.wait_for(kPatience) != std::future_status::ready) return false;
  const auto result = answer.get();
  hit = result.getPoint();
  return result.isHit();
}

}  // namespace testsupport
