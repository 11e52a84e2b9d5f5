#pragma once
// Every size-dependent number of the robot head, from its one size: the
// models' scale, the two boxes, where the head body starts, the neck's
// frame, the corn thrower's muzzle, the blast and the three metal pieces it
// falls apart into. Kept apart from the entity so that the whole table is
// read (and tested) as one.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/math/GrelkVector.h"
#include "game/scene/GameAssetHandles.h"

namespace grelk {

struct RobotHeadPiece {
  std::int64_t itemType;
  framework::Vector4d offset;  // from the robot's position
  std::shared_ptr<framework::Model> ModelTable::*model;
  const std::string* meshFile;
  framework::Vector4d box;  // full size
  double mass;
};

struct RobotHeadDimensions {
  framework::Vector4d modelScale;   // both models
  framework::Vector4d baseBox;      // full size
  framework::Vector4d headBox;
  framework::Vector4d headNodeOffset;  // the head model above the base
  framework::Vector4d headBodyOffset;  // where the head body starts, from the robot
  framework::Vector4d neckFrameInBase;  // the neck joint in the base body's frame
  framework::Vector4d muzzleOffset;
  double explosionRadius;
  std::array<RobotHeadPiece, 3> pieces;  // item types 5, 6, 7, in this order
};

RobotHeadDimensions robotHeadDimensions(double size);

// A size the robot can be built with: finite and above zero.
bool isUsableRobotHeadSize(double size);

}  // namespace grelk
