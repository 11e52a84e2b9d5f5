/*
 * Describes each hand tool as one constant record and builds tools from those records. The kind
 * functions return the records by reference, and createToolOfKind resolves the model and hands it
 * to a WeaponTool together with the kind. The creators at the end each bind one kind, leaving the
 * position as the only argument.
 */
#include "game/weapons/tools/ToolKinds.h"

#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemParts.h"
#include "game/weapons/tools/WeaponTool.h"

namespace grelk {

namespace ToolKinds_cpp {

// The same scale on three axes with w at 0: even(0.5) is (0.5, 0.5, 0.5, 0).
framework::Vector4d even(double scale) { return framework::Vector4d(scale, scale, scale, 0.0); }
framework::Vector4d box(double x, double y, double z) { return framework::Vector4d(x, y, z, 0.0); }

}  // namespace ToolKinds_cpp

// The record must keep its address for the whole run: registerToolKinds stores a pointer to it in
// its creators. A static local gives that, where a returned copy would leave the pointer dangling.
const ToolKind& bombGunKind() {
  using namespace ToolKinds_cpp;
  // Values are matched by position. The three vectors share one type, so swapping them still
  // compiles and goes unnoticed.
  static const ToolKind kind{ITEM_BOMB_GUN,    BOMB_GUN,    &ModelTable::modelMiniBomb, &assets::meshMiniBomb,
                             even(0.002),      even(0.1),   box(0.3, 1.0, 1.7),         50.0};
  return kind;
}

const ToolKind& blueEyeKind() {
  using namespace ToolKinds_cpp;
  // The last value is 0.0 for this kind alone; the others have 10.0 or 50.0.
  static const ToolKind kind{ITEM_BLUE_EYE, WEAPON_BLUE_EYE, &ModelTable::modelBlueEye, &assets::meshBlueEye,
                             even(0.005),   even(0.8),       box(1.0, 1.0, 1.0),        0.0};
  return kind;
}

const ToolKind& axeKind() {
  using namespace ToolKinds_cpp;
  static const ToolKind kind{ITEM_AXE,    AXE,       &ModelTable::modelAxe, &assets::meshAxe,
                             even(0.002), even(0.1), box(0.3, 1.5, 0.5),    10.0};
  return kind;
}

const ToolKind& drillKind() {
  using namespace ToolKinds_cpp;
  static const ToolKind kind{ITEM_DRILL,  DRILL,     &ModelTable::modelDrill, &assets::meshDrill,
                             even(0.006), even(0.5), box(0.7, 0.7, 2.2),      10.0};
  return kind;
}

const ToolKind& cannonKind() {
  using namespace ToolKinds_cpp;
  // Scales and last value equal the bomb gun's; the box is its own.
  static const ToolKind kind{ITEM_CANNON, CANNON,    &ModelTable::modelLauncher, &assets::meshLauncher,
                             even(0.002), even(0.1), box(0.8, 0.8, 1.8),         50.0};
  return kind;
}

const ToolKind& dirtBombToolKind() {
  using namespace ToolKinds_cpp;
  // The plain sphere: the model table keeps no handle of it without a material.
  static const ToolKind kind{ITEM_DIRT_BOMB, DIRT_BOMB_TOOL, nullptr,           &assets::meshSphere,
                             even(0.005),    even(0.25),     box(0.5, 0.5, 0.5), 10.0};
  return kind;
}

std::shared_ptr<WeaponTool> createToolOfKind(const ToolKind& kind, const framework::Vector4d& position) {
  // The model is looked up at each creation, not when the kind is built, so a kind may exist
  // before the model table is filled. A null modelHandle, as the dirt-bomb tool has, builds the
  // model straight from the mesh file. Both branches dereference meshFile, so every kind must set
  // it.
  const std::shared_ptr<framework::Model> model = kind.modelHandle
                                                      ? itemparts::modelOf(kind.modelHandle, *kind.meshFile)
                                                      : std::make_shared<framework::Model>(*kind.meshFile);
  return std::make_shared<WeaponTool>(position, kind, model);
}

std::shared_ptr<WeaponTool> createBombGunTool(const framework::Vector4d& position) {
  return createToolOfKind(bombGunKind(), position);
}
std::shared_ptr<WeaponTool> createBlueEyeTool(const framework::Vector4d& position) {
  return createToolOfKind(blueEyeKind(), position);
}
std::shared_ptr<WeaponTool> createAxeTool(const framework::Vector4d& position) {
  return createToolOfKind(axeKind(), position);
}
std::shared_ptr<WeaponTool> createDrillTool(const framework::Vector4d& position) {
  return createToolOfKind(drillKind(), position);
}
std::shared_ptr<WeaponTool> createCannonTool(const framework::Vector4d& position) {
  return createToolOfKind(cannonKind(), position);
}
// registerToolKinds passes this function itself as the creator, so its signature has to fit
// madeBy; the other five kinds are registered through createToolOfKind.
std::shared_ptr<WeaponTool> createDirtBombTool(const framework::Vector4d& position) {
  return createToolOfKind(dirtBombToolKind(), position);
}

}  // namespace grelk
