/*
 * Holds the owner by a shared pointer while its position is read.
 */
#include "framework/AI.h"

namespace framework::component {

GrelkVector<4, double, 0> AI::getPosition() const {
  std::shared_ptr<Entity> owner = getOwner();
  return owner ? owner->getPosition() : GrelkVector<4, double, 0>();
}

}  // namespace framework::component
