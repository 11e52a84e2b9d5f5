#pragma once
// What the game accepts from another game over the network. A peer is
// trusted with nothing: a value outside these limits refuses the whole
// payload, and the receiver logs why.
#include <cstdint>
#include <string>

#include "framework/math/GrelkVector.h"

namespace framework::network {

// The largest payload a frame can carry (frame lengths stop at 8191, and the
// frame adds 8 bytes around the payload).
constexpr std::uint32_t kMaxPayloadSize = 8183;
// A player's name: at most this many bytes, each a printable ASCII character.
constexpr std::uint32_t kMaxNameLength = 32;
// Client lists and position lists.
constexpr std::int32_t kMaxListEntries = 64;
// No coordinate of a position from a peer lies farther from the origin than
// this: the islands lie well inside it, and anything beyond is a lie or a
// body that fell out of the world long ago.
constexpr double kMaxCoordinate = 100000.0;
// A crater a peer asks for is at least one cell and at most two
// chunks across in radius; larger ones would let a peer flatten an island.
constexpr double kMinCraterRadius = 1.0;
constexpr double kMaxCraterRadius = 16.0;

// x, y and z finite and within kMaxCoordinate of the origin; w finite.
bool isAcceptablePosition(const Vector4d& position);
// Finite and within [kMinCraterRadius, kMaxCraterRadius].
bool isAcceptableCraterRadius(double radius);
// At most kMaxNameLength bytes, all printable ASCII (0x20 to 0x7e).
bool isAcceptableName(const std::string& name);
// The name as it may be shown and passed on: printable ASCII only (other
// bytes are dropped), cut to kMaxNameLength bytes.
std::string toAcceptableName(const std::string& name);

}  // namespace framework::network
