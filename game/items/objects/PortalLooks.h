#pragma once
// The two looks of a portal, as the materials of its mesh buffers 0 and 1:
// idle (an invisible glow over the dark floor) and glowing.
#include <memory>

namespace framework {
class Material;
}

namespace grelk::portallooks {

struct Look {
  std::shared_ptr<framework::Material> glowLayer;
  std::shared_ptr<framework::Material> floorLayer;
};

Look idle();
Look glowing();

}  // namespace grelk::portallooks
