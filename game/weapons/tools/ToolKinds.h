#pragma once
// The six kinds of hand tool, each a row of fixed values, and their
// creators. A creator makes the tool at the position, not yet in a world:
// the caller adds it.
#include <memory>
#include <string>

#include "framework/math/GrelkVector.h"
#include "game/scene/GameAssetHandles.h"
#include "game/items/ItemTypes.h"

namespace framework {
class Entity;
}

namespace grelk {

class WeaponTool;

struct ToolKind {
  InventoryItemType itemType;
  unsigned sceneType;
  // The model table's handle, and the mesh to fall back on without Graphics.
  std::shared_ptr<framework::Model> ModelTable::*modelHandle;
  const std::string* meshFile;
  framework::Vector4d heldScale;
  framework::Vector4d placedScale;
  // Full extents of the box body; a mass of 0 makes the body static.
  framework::Vector4d bodySize;
  double bodyMass;
};

const ToolKind& bombGunKind();
const ToolKind& blueEyeKind();
const ToolKind& axeKind();
const ToolKind& drillKind();
const ToolKind& cannonKind();
const ToolKind& dirtBombToolKind();

std::shared_ptr<WeaponTool> createToolOfKind(const ToolKind& kind, const framework::Vector4d& position);

std::shared_ptr<WeaponTool> createBombGunTool(const framework::Vector4d& position);
std::shared_ptr<WeaponTool> createBlueEyeTool(const framework::Vector4d& position);
std::shared_ptr<WeaponTool> createAxeTool(const framework::Vector4d& position);
std::shared_ptr<WeaponTool> createDrillTool(const framework::Vector4d& position);
std::shared_ptr<WeaponTool> createCannonTool(const framework::Vector4d& position);
std::shared_ptr<WeaponTool> createDirtBombTool(const framework::Vector4d& position);

}  // namespace grelk
