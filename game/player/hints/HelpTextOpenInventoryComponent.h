#pragma once
// "Press F" while the view ray rests on a storehouse or catapult: armed at
// most three times for each of them, withdrawn when the ray leaves for the
// sky, when F is pressed, or after more than 3 whole seconds. It stays on
// the player.
#include <map>
#include <mutex>

#include "framework/messages/catalogue/ToolMessages.h"
#include "game/player/hints/HintComponent.h"

namespace grelk {

class HelpTextOpenInventoryComponent : public HintComponent {
 public:
  explicit HelpTextOpenInventoryComponent(const std::shared_ptr<framework::Entity>& owner);

  void start() override;
  void update() override;

  static constexpr std::int32_t kTimesPerTarget = 3;

 private:
  void onAimedEntity(const framework::messages::AimedEntityMessage& message);
  void onExploreKey(const framework::messages::ExploreKeyMessage& message);
  // -1 when the entity is no storehouse or catapult or has had its three
  // times; else how often the hint was armed for it.
  std::int32_t targetCount(const framework::Entity& entity) const;

  // Written by the view-ray answers, which may come from several threads;
  // never held while a message is sent.
  mutable std::mutex m_TargetLock;
  std::weak_ptr<framework::Entity> m_LastTarget;
  std::map<std::uint32_t, std::int32_t> m_TargetCounts;
};

}  // namespace grelk
