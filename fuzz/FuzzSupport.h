#pragma once
// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer then keeps the input as a crash file), comparison of values bit
// for bit (so a NaN read back equals the NaN written, and -0 is not 0), and
// the data-map write-and-read every file target goes through.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "framework/data/DataMap.h"

namespace fuzz {

[[noreturn]] void fail(const char* what, const char* file, int line);

#define FUZZ_CHECK(condition, what)                                  \
  do {                                                               \
    if (!(condition)) ::fuzz::fail(what, __FILE__, __LINE__);        \
  } while (0)

template <typename T>
bool sameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable<T>::value, "compared as bytes");
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
bool sameBits(const std::optional<T>& a, const std::optional<T>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || sameBits(*a, *b);
}

bool sameValue(const framework::data::DataValue& a, const framework::data::DataValue& b);
bool sameEntries(const framework::data::DataMap& a, const framework::data::DataMap& b);

// The fuzz input as the packet a file read gives.
framework::data::Packet packetOf(const std::uint8_t* data, std::size_t size);

// The map encoded and decoded again; the decode must succeed.
framework::data::DataMap writtenAndRead(const framework::data::DataMap& map);

}  // namespace fuzz
