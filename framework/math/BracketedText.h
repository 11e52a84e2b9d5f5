#pragma once
// The bracketed tails of the log lines (the missions' placements and
// spawns, the robots' drops, the player's spawn): a position, a chunk index
// or a number as "[...]" text, without blanks.
#include <cstdint>
#include <string>

#include "framework/math/GrelkVector.h"

namespace grelk {

// "[x,y,z]": each component as the standard stream writes a double by
// default (six significant digits, no trailing zeros); w is left out.
std::string vectorToString(const framework::Vector4d& position);
// "[a,b,c]" for a chunk index.
std::string intVectorToString(std::int32_t a, std::int32_t b, std::int32_t c);
// "[n]".
std::string intToString(std::int32_t number);

}  // namespace grelk
