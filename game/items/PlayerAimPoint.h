#pragma once
// Where a tool taken into the hand appears and where a thrown tool flies:
// the point the player aims at and the player's view direction. The player
// entity knows both; until it is wired in (and in tests) a source may be set
// here. With no source, or when the aim source gives (0, 0, 0) exactly
// (nothing aimed at), the point is one unit in front of the player; with no
// view source the view is the player entity's direction.
#include <functional>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

using AimPointSource = std::function<framework::Vector4d(const framework::Entity& player)>;
using ViewDirectionSource = std::function<framework::Vector4d(const framework::Entity& player)>;

// Each returns the source that was set before.
AimPointSource setPlayerAimPointSource(AimPointSource source);
ViewDirectionSource setPlayerViewDirectionSource(ViewDirectionSource source);

// The aim point of the player, or its position plus its direction of length 1.
framework::Vector4d toolPlacementPoint(const framework::Entity& player);
// The player's view direction, of length 1 (0 when it has none).
framework::Vector4d playerViewDirection(const framework::Entity& player);

}  // namespace grelk
