#pragma once
// What a walking robot is, by the circuit board in its slot: the red board
// makes it hostile, the green one friendly, and without a board it is
// inactive. The numbers are saved ("RobotMovingState"): never renumber.
#include <cstdint>
#include <optional>

#include "game/items/ItemTypes.h"

namespace grelk {

enum RobotState : std::int32_t {
  ROBOT_FRIENDLY = 0,
  ROBOT_INACTIVE = 1,
  ROBOT_HOSTILE = 2,
};

inline bool isActiveRobotState(std::int32_t state) { return state == ROBOT_FRIENDLY || state == ROBOT_HOSTILE; }

// The board an active robot carries; none for any other state.
inline std::optional<InventoryItemType> boardOfRobotState(std::int32_t state) {
  if (state == ROBOT_HOSTILE) return ITEM_RED_CIRCUIT_BOARD;
  if (state == ROBOT_FRIENDLY) return ITEM_GREEN_CIRCUIT_BOARD;
  return std::nullopt;
}

// The state a board switches a robot to; none for an item that is no board.
inline std::optional<std::int32_t> robotStateOfBoard(std::int64_t itemType) {
  if (itemType == ITEM_RED_CIRCUIT_BOARD) return ROBOT_HOSTILE;
  if (itemType == ITEM_GREEN_CIRCUIT_BOARD) return ROBOT_FRIENDLY;
  return std::nullopt;
}

}  // namespace grelk
