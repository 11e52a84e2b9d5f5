/*
 * Multiplies fixed ratios by one size, so boxes, offsets and blast keep their proportions. The
 * masses and the pieces' offsets stay the same at each size. The size is not checked here; that is
 * left to the caller, with isUsableRobotHeadSize.
 */
#include "game/creatures/heads/RobotHeadDimensions.h"

#include <cmath>

#include "game/assets/AssetNames.h"
#include "game/items/ItemTypes.h"

namespace grelk {

namespace RobotHeadDimensions_cpp {
constexpr double kModelScale = 0.2;
constexpr double kBaseHeight = 1.7;
constexpr double kHeadNodeHeight = 2.0;
constexpr double kHeadBodyHeight = 2.5;
constexpr double kNeckHeight = 1.5;
constexpr double kMuzzleHeight = 2.0;
constexpr double kBlastRadius = 2.0;
constexpr double kPieceWidth = 0.5;
constexpr double kLongPieceHeight = 2.0;
constexpr double kLongPieceMass = 200.0;
constexpr double kPieceMass = 100.0;
}  // namespace RobotHeadDimensions_cpp

RobotHeadDimensions robotHeadDimensions(double size) {
  using namespace RobotHeadDimensions_cpp;
  using framework::Vector4d;
  const double scale = kModelScale * size;
  const double width = kPieceWidth * size;
  // The values are matched to the struct's fields by position, and most are vectors, so two
  // swapped lines would still compile. With size 2 the model scale is 0.4, the base box 2 x 3.4 x
  // 2, the head body starts 5 up and the long piece is 1 x 4 x 1.
  return RobotHeadDimensions{
      Vector4d(scale, scale, scale, 0.0),
      Vector4d(size, kBaseHeight * size, size, 0.0),
      Vector4d(size, size, size, 0.0),
      Vector4d(0.0, kHeadNodeHeight * size, 0.0, 0.0),
      Vector4d(0.0, kHeadBodyHeight * size, 0.0, 0.0),
      Vector4d(0.0, kNeckHeight * size, 0.0, 0.0),
      Vector4d(0.0, kMuzzleHeight * size, 0.0, 0.0),
      kBlastRadius * size,
      {{{ITEM_LONG_METAL_PIECE, Vector4d(1.0, 0.0, 0.0, 0.0), &ModelTable::modelHalvSquadLong,
         &assets::meshHalvSquadLong, Vector4d(width, kLongPieceHeight * size, width, 0.0), kLongPieceMass},
        {ITEM_METAL_PIECE, Vector4d(0.0, 1.0, 0.0, 0.0), &ModelTable::modelHalvSquad, &assets::meshHalvSquad,
         Vector4d(width, size, width, 0.0), kPieceMass},
        {ITEM_METAL_CYLINDER, Vector4d(1.0, 1.0, 0.0, 0.0), &ModelTable::modelCylinder, &assets::meshCylinder,
         Vector4d(width, size, width, 0.0), kPieceMass}}}};
}

// Infinity would pass the comparison alone, so isfinite is needed too.
bool isUsableRobotHeadSize(double size) { return std::isfinite(size) && size > 0.0; }

}  // namespace grelk
