/*
 * Turns raw fuzz input into a packet, sends a data map through encode and decode, and compares two
 * maps entry by entry. sameEntries hands each pair of values to sameValue, whose visitor picks the
 * comparison by the types held. A failed check ends in fail, which aborts the process.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace fuzz {

using framework::data::DataMap;
using framework::data::DataValue;

namespace {

// Strings need their own overload because sameBits takes only trivially copyable types. Values of
// different types, such as int32 1 and int64 1, reach the last overload and differ.
struct SameValue : boost::static_visitor<bool> {
  bool operator()(const std::string& a, const std::string& b) const { return a == b; }
  bool operator()(bool a, bool b) const { return a == b; }
  template <typename T>
  bool operator()(const T& a, const T& b) const {
    return sameBits(a, b);
  }
  template <typename T, typename U>
  bool operator()(const T&, const U&) const {
    return false;
  }
};

}  // namespace

void fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, what);
  std::abort();
}

bool sameValue(const DataValue& a, const DataValue& b) { return boost::apply_visitor(SameValue(), a, b); }

bool sameEntries(const DataMap& a, const DataMap& b) {
  const DataMap::Entries& left = a.getEntries();
  const DataMap::Entries& right = b.getEntries();
  if (left.size() != right.size()) return false;
  for (auto l = left.begin(), r = right.begin(); l != left.end(); ++l, ++r) {
    if (l->first != r->first || !sameValue(l->second, r->second)) return false;
  }
  return true;
}

framework::data::Packet packetOf(const std::uint8_t* data, std::size_t size) {
  return framework::data::Packet(framework::data::DataMapPacketId,
                                 std::make_shared<framework::data::Buffer>(size, data));
}

DataMap writtenAndRead(const DataMap& map) {
  DataMap read;
  FUZZ_CHECK(read.decode(map.encode()), "a map the game encoded does not decode");
  return read;
}

}  // namespace fuzz
