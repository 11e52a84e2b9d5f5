#include "framework/rendering/SharedTextureLayers.h"

namespace framework::irrlicht {

std::vector<std::string> sharedTextureLayers(const irr::video::SMaterial& material) {
  // Equal layers have the same texture and the same wrap, filter and LOD
  // settings, so a read of either gives the same texel.
  auto same = [&material](irr::u32 a, irr::u32 b) {
    return material.getTexture(a) != nullptr && material.TextureLayer[a] == material.TextureLayer[b];
  };
  std::vector<std::string> names;
  if (same(0, 1)) names.emplace_back("BASE_IS_TOP");
  if (same(1, 2)) names.emplace_back("TOP_IS_SIDE");
  if (same(3, 2)) names.emplace_back("LEVEL_IS_SIDE");
  return names;
}

}  // namespace framework::irrlicht
