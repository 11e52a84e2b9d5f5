#pragma once
// Little-endian numbers in the world's binary files, independent of the
// machine's own byte order.
#include <cstdint>
#include <cstring>

namespace grelk {

inline void storeDoubleLE(unsigned char* out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

inline double loadDoubleLE(const unsigned char* in) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace grelk
