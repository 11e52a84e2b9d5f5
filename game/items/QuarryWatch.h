#pragma once
// Remembers the player a creature's detector was made for, and tells when a
// new detector is due: the one watched is gone (a game was loaded) or was
// never there (the creature was made before the player), and a player is
// there now. It looks the player up at most every 0.25 s of the program
// clock, so a creature without a player costs next to nothing a frame.
//
// Threads: used by the one thread that drives its creature
// ("ProcessingWorker"); no lock.
#include <memory>

#include "game/items/CreatureQuarry.h"

namespace grelk {

class QuarryWatch {
 public:
  static constexpr double kLookInterval = 0.25;

  // The detector made at `now` watches this player (empty: nobody yet).
  void watch(const std::shared_ptr<framework::Entity>& quarry, double now) {
    m_Quarry = quarry;
    m_LastLook = now;
  }

  // The player for a new detector, or empty when none is due.
  std::shared_ptr<framework::Entity> due(double now) {
    if (!m_Quarry.expired() || now - m_LastLook < kLookInterval) return nullptr;
    m_LastLook = now;
    return creatureQuarry();
  }

 private:
  std::weak_ptr<framework::Entity> m_Quarry;
  double m_LastLook = 0.0;
};

}  // namespace grelk
