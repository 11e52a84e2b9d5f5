/*
 * Colours a preview by whether the player aims at terrain. Aim messages from the player's entity
 * only record the target, under the lock; update reads it once the preview has moved and repaints
 * when the answer changes. The connection follows the current player, which both init and update
 * check.
 */
#include "game/player/GhostPlaceComponent.h"

#include "game/entities/SceneType.h"
#include "game/player/CurrentPlayer.h"
#include "game/player/PreviewMaterials.h"

namespace grelk {

GhostPlaceComponent::GhostPlaceComponent(const std::shared_ptr<framework::Entity>& owner, const NodePtr& node)
    : PreviewComponent(owner, node), m_LastPosition(0.0, 0.0, 0.0, 0.0) {}

GhostPlaceComponent::~GhostPlaceComponent() = default;

void GhostPlaceComponent::init() {
  PreviewComponent::init();
  listenToPlayer();
}

void GhostPlaceComponent::listenToPlayer() {
  const std::shared_ptr<framework::Entity> player = currentPlayer();
  // Also ends here when there is no player and none was listened to before.
  if (player == m_ListenedPlayer.lock()) return;
  m_AimConnection.disconnect();
  m_ListenedPlayer = player;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Aimed.reset();  // an earlier player's aim says nothing about this one's
  }
  if (!player) return;
  // The connection holds the preview weakly, so listening to the player does not keep it alive.
  std::weak_ptr<GhostPlaceComponent> weak = std::static_pointer_cast<GhostPlaceComponent>(getSelf());
  m_AimConnection = connectToEntity<framework::messages::AimedEntityMessage>(
      [weak](const framework::messages::AimedEntityMessage& message) {
        if (auto self = weak.lock()) self->onAimedEntity(message);
      },
      player);
}

void GhostPlaceComponent::start() {
  // Sets flag and colour together, so update's comparison starts from what is on screen.
  setNotPlaceable();
  sendToPlayer(framework::messages::ShowAimMarkerMessage());
}

void GhostPlaceComponent::update() {
  // A player that came (or was replaced) after this preview is listened to
  // from now on.
  listenToPlayer();
  const framework::Vector4d p = getPosition();
  // An unmoved sapling keeps its colour (a first frame exactly at the
  // origin counts as unmoved too).
  if (p.x == m_LastPosition.x && p.y == m_LastPosition.y && p.z == m_LastPosition.z) return;
  m_LastPosition = p;
  // A target that has since been destroyed comes back empty and counts as not over terrain.
  const std::shared_ptr<framework::Entity> target = aimedEntity();
  const bool overTerrain = target && target->getSceneType() == GRID;
  // Paints only on a change, not in each frame of movement.
  if (overTerrain != isPlaceable()) {
    if (overTerrain) {
      setPlaceable();
    } else {
      setNotPlaceable();
    }
  }
}

void GhostPlaceComponent::onAimedEntity(const framework::messages::AimedEntityMessage& message) {
  std::lock_guard<std::mutex> lock(m_Lock);
  // Stores the target without judging it; the colour waits for the next update that sees a new
  // position.
  m_Aimed = message.getEntity();
}

std::shared_ptr<framework::Entity> GhostPlaceComponent::aimedEntity() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Aimed.lock();
}

bool GhostPlaceComponent::isPlaceable() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Placeable;
}

void GhostPlaceComponent::setPlaceable() {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Placeable = true;
  }
  // Painted after the lock is released, so the lock covers only the flag.
  previewlooks::paint(getNode(), previewlooks::placeable());
}

void GhostPlaceComponent::setNotPlaceable() {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Placeable = false;
  }
  previewlooks::paint(getNode(), previewlooks::notPlaceable());
}

}  // namespace grelk
