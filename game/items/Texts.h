#pragma once
// Text ids of the game's two-language text table. The items name their
// texts by id (item names 38 to 69, descriptions 70 to 101, group names 102
// to 107); the table itself belongs to the menus.
#include <cstdint>

namespace grelk {

enum Texts : std::int32_t {
  TEXT_EMPTY = 0,  // the empty text and the fallback
};

}  // namespace grelk
