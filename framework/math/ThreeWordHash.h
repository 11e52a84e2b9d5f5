#pragma once
// One hash for keys of three words: a position's cells, or the bits of its
// coordinates. Three independent products let every bit of each word reach
// the high half; the fold brings the high half down, so a table that keeps
// only the low bits (a power-of-two table, a bucket count) still tells keys
// apart whose words differ only high up (float patterns end in zero bits).
#include <cstdint>

namespace framework {

constexpr std::uint64_t hashOfThreeWords(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  const std::uint64_t h = a * 0x9e3779b97f4a7c15ull + b * 0xc2b2ae3d27d4eb4full + c * 0x165667b19e3779f9ull;
  return h ^ (h >> 32);
}

}  // namespace framework
