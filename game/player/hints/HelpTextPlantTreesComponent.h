#pragma once
// Teaches planting: shown while the inventory holds a palm sapling (asked
// every 15 s while hidden, every frame past 10 ms while shown); planting or
// dropping the last sapling finishes it; otherwise it goes after more than
// 10 whole seconds.
#include "game/player/hints/HintComponent.h"

namespace grelk {

class HelpTextPlantTreesComponent : public HintComponent {
 public:
  explicit HelpTextPlantTreesComponent(const std::shared_ptr<framework::Entity>& owner);

  void start() override;
  void update() override;

 private:
  bool askSapling();
  void onSaplingAnswer(bool hasSapling);

  std::atomic<double> m_LastAsk;
  std::atomic<bool> m_HasSapling{false};
};

}  // namespace grelk
