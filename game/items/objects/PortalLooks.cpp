#include "game/items/objects/PortalLooks.h"

#include "framework/rendering/Material.h"
#include "game/assets/AssetNames.h"
#include "game/scene/GameAssetHandles.h"
#include "game/items/ItemAssetHandles.h"

namespace grelk::portallooks {

namespace PortalLooks_cpp {

// Kind 117 is the material table's fully transparent kind.
constexpr std::uint32_t kTransparentKind = 117;

// The World's material when Graphics made it, else one of the same texture
// and kind, so that a portal made without Graphics still names its look.
std::shared_ptr<framework::Material> materialOf(std::shared_ptr<framework::Material> GameMaterials::*handle,
                                                const std::string& texture, std::uint32_t kind) {
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  if (handles && handles->materials.*handle) return handles->materials.*handle;
  return std::make_shared<framework::Material>(texture, kind);
}

}  // namespace PortalLooks_cpp

Look idle() {
  using namespace PortalLooks_cpp;
  return {std::make_shared<framework::Material>(kTransparentKind),
          materialOf(&GameMaterials::materialPortalBottomInactive, assets::texturePortalBottomInactive, 231)};
}

Look glowing() {
  using namespace PortalLooks_cpp;
  return {materialOf(&GameMaterials::materialPortalGlow, assets::texturePortalGlow, 229),
          materialOf(&GameMaterials::materialPortalBottom, assets::texturePortalBottom, 230)};
}

}  // namespace grelk::portallooks
