#include "game/items/PlayerAimPoint.h"

#include <mutex>
#include <utility>

#include "framework/Entity.h"

namespace grelk {

namespace player_aim_point {

// A replaceable source, set from the main thread and read from the
// handlers' threads.
template <class Source>
class SourceSlot {
 public:
  Source exchange(Source source) {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::swap(m_Source, source);
    return source;
  }
  Source get() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Source;
  }

 private:
  mutable std::mutex m_Lock;
  Source m_Source;
};

SourceSlot<AimPointSource>& aimSource() {
  static SourceSlot<AimPointSource> slot;
  return slot;
}

SourceSlot<ViewDirectionSource>& viewSource() {
  static SourceSlot<ViewDirectionSource> slot;
  return slot;
}

}  // namespace player_aim_point

AimPointSource setPlayerAimPointSource(AimPointSource source) {
  return player_aim_point::aimSource().exchange(std::move(source));
}

ViewDirectionSource setPlayerViewDirectionSource(ViewDirectionSource source) {
  return player_aim_point::viewSource().exchange(std::move(source));
}

framework::Vector4d toolPlacementPoint(const framework::Entity& player) {
  const AimPointSource source = player_aim_point::aimSource().get();
  const framework::Vector4d aim = source ? source(player) : framework::Vector4d();
  if (!(aim == framework::Vector4d())) return aim;
  return player.getPosition() + player.getDirection().normalize();
}

framework::Vector4d playerViewDirection(const framework::Entity& player) {
  const ViewDirectionSource source = player_aim_point::viewSource().get();
  return (source ? source(player) : player.getDirection()).normalize();
}

}  // namespace grelk
