#pragma once
// A bounded memory of places, oldest first: asking whether a place is held
// and remembering one cost the same however many are held (a hash of the
// exact coordinates beside the order of arrival). Places compare by x, y
// and z alone, as equal doubles: -0 and 0 are the same place.
//
// Threads: none of its own; its owner keeps it on one thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>

#include "framework/math/GrelkVector.h"

namespace grelk {

class RememberedPlaces {
 public:
  // A place remembered while more than `keepAtMost` are held first drops
  // the oldest, so at most keepAtMost + 1 are held.
  explicit RememberedPlaces(std::size_t keepAtMost) : m_KeepAtMost(keepAtMost) {}

  bool holds(const framework::Vector4d& place) const;
  // A place already held is not taken twice.
  void remember(const framework::Vector4d& place);
  std::size_t size() const { return m_Order.size(); }

 private:
  struct Key {
    std::uint64_t x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  static Key keyOf(const framework::Vector4d& place);

  std::size_t m_KeepAtMost;
  std::deque<Key> m_Order;
  std::unordered_set<Key, KeyHash> m_Held;
};

}  // namespace grelk
