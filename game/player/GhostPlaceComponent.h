#pragma once
// The preview of a sapling the player plants: translucent green while the
// player's view ray rests on terrain (where it can be planted), red
// otherwise. The colour is tested again only on frames in which the sapling
// has moved. Starting it shows the player's aim marker.
//
// The aimed entity comes from the player's own reports (AimedEntityMessage
// on the player's dispatcher, sent on the physics thread); it is kept weakly
// behind a small lock and read by the frame on "ProcessingWorker". A player
// that arrives or is replaced later is listened to from the next frame.
#include <memory>
#include <mutex>

#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/items/PreviewHook.h"
#include "game/player/PreviewComponent.h"

namespace grelk {

class GhostPlaceComponent : public PreviewComponent, public PlantingPreviewMark {
 public:
  GhostPlaceComponent(const std::shared_ptr<framework::Entity>& owner, const NodePtr& node);
  ~GhostPlaceComponent() override;

  void init() override;
  void start() override;
  void update() override;

  void onAimedEntity(const framework::messages::AimedEntityMessage& message);

  // The green look is on.
  bool isPlaceable() const;

 private:
  void setPlaceable();
  void setNotPlaceable();
  std::shared_ptr<framework::Entity> aimedEntity() const;
  // Follows the aim reports of the game state's current player.
  void listenToPlayer();

  mutable std::mutex m_Lock;
  std::weak_ptr<framework::Entity> m_Aimed;
  bool m_Placeable = false;
  // Frame-only (ProcessingWorker: init and the frames).
  framework::Vector4d m_LastPosition;
  std::weak_ptr<framework::Entity> m_ListenedPlayer;
  boost::signals2::connection m_AimConnection;
};

}  // namespace grelk
