#pragma once
// The thin base of the behaviour components: a component that can tell its
// owner's position.
#include "framework/Component.h"

namespace framework::component {

class AI : public Component {
 public:
  using Component::Component;

  // The owner entity's position; the zero vector when the owner is gone.
  GrelkVector<4, double, 0> getPosition() const;
};

}  // namespace framework::component
