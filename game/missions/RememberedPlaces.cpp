#include "game/missions/RememberedPlaces.h"

#include <cstring>

#include "framework/math/ThreeWordHash.h"

namespace grelk {

namespace {

// The bits of the coordinate, -0 folded onto 0 so that the hash agrees
// with comparing the doubles (a NaN is held as its own bits).
std::uint64_t bitsOf(double value) {
  if (value == 0.0) value = 0.0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

std::size_t RememberedPlaces::KeyHash::operator()(const Key& k) const {
  return static_cast<std::size_t>(framework::hashOfThreeWords(k.x, k.y, k.z));
}

RememberedPlaces::Key RememberedPlaces::keyOf(const framework::Vector4d& place) {
  return Key{bitsOf(place.x), bitsOf(place.y), bitsOf(place.z)};
}

bool RememberedPlaces::holds(const framework::Vector4d& place) const { return m_Held.count(keyOf(place)) != 0; }

void RememberedPlaces::remember(const framework::Vector4d& place) {
  const Key key = keyOf(place);
  if (m_Held.count(key) != 0) return;
  if (m_Order.size() > m_KeepAtMost) {
    m_Held.erase(m_Order.front());
    m_Order.pop_front();
  }
  m_Order.push_back(key);
  m_Held.insert(key);
}

}  // namespace grelk
