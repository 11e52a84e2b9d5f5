#pragma once
// What the creature tests share: the quarry (the player the creatures find
// through game/items/CreatureQuarry.h) set to an entity of the test for as
// long as the object lives, held weakly so the test decides when it goes.
#include <memory>
#include <utility>

#include "framework/Entity.h"
#include "game/items/CreatureQuarry.h"

namespace creatures_test {

class QuarryIs {
 public:
  explicit QuarryIs(const std::shared_ptr<framework::Entity>& player) {
    std::weak_ptr<framework::Entity> weak = player;
    m_Before = grelk::setCreatureQuarry([weak] { return weak.lock(); });
  }
  ~QuarryIs() { grelk::setCreatureQuarry(std::move(m_Before)); }
  QuarryIs(const QuarryIs&) = delete;
  QuarryIs& operator=(const QuarryIs&) = delete;

 private:
  grelk::CreatureQuarry m_Before;
};

}  // namespace creatures_test
