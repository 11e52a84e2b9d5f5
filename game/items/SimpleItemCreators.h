#pragma once
// Creators of the simple item entities: the wooden box, the circuit boards,
// the stick and the metal pieces. Each returns a new entity, not yet in any
// processing.
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

std::shared_ptr<framework::Entity> createWoodenBoxEntity(const framework::Vector4d& position);
std::shared_ptr<framework::Entity> createRedCircuitBoardEntity(const framework::Vector4d& position);
std::shared_ptr<framework::Entity> createGreenCircuitBoardEntity(const framework::Vector4d& position);
// The value is the piece's mass: 0 for the instance an inventory slot keeps.
std::shared_ptr<framework::Entity> createStickEntity(const framework::Vector4d& position, double mass);
// Item types 5 to 8, each with its own model; nothing for any other type.
std::shared_ptr<framework::Entity> createMetalPieceEntity(std::int64_t itemType, const framework::Vector4d& position,
                                                          double mass);

}  // namespace grelk
