#pragma once
// The friendly companion (scene type 9). Made ready (the missions, a loaded
// world) or, from its item (102), as a placement preview the player carries
// until he sets it down (52). What it does lives in its
// BehaviourBuddyComponent; this class puts the buddy together.
//
//   init hook   model node ("models/buddy.obj", scale 0.1), scene type 9;
//               ready: the components below
//   start hook  ready: body settings; preview: the placing handler (52),
//               then the ghost preview (scene type 13, held by the player)
//   52 placed   the model's four materials back on the node, scene type 9,
//               the components, body settings, "audio/food_drop.wav"
//   components  box body (0.2, 0.45, 0.5), mass 10, group 1, mask 1;
//               Health (to graphics, 1000 of 1000); Containable; Hold;
//               selection highlight (0.3); BehaviourBuddyComponent; Sound
//   body        shadow (0, 2); angular factor 0 (98): never turned over;
//               friction 2 (99)
//   4 health    current / full <= 0: the buddy leaves the world
//   shutdown    health fraction 0 (6) for the graphics side, on the bus
//
// It saves nothing of its own: the world keeps it as a record of its scene
// type and place, and a loaded buddy is always a ready one. Its chunk-owned
// flag keeps it in the world (disabled) while its chunk is unloaded.
//
// Threads: hooks, handlers and onShutdown run on "ProcessingWorker" (the
// handlers are bound there); the node sits behind its own small lock and
// the placing flag is an atomic.
#include <atomic>
#include <memory>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/items/ItemParts.h"

namespace grelk {

class Buddy : public framework::Entity {
 public:
  Buddy(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
        const bool& placing);
  ~Buddy() override;

  void onShutdown() override;

  void handlePlacedMessage(const framework::messages::PlacePreviewMessage& message);
  void handleFullHealthMessage(const framework::messages::HealthReportMessage& message);

  NodePtr getNode() const { return m_Node.get(); }
  bool isPlacing() const { return m_Placing.load(); }

 private:
  void onInitHook();
  void onStartHook();
  void addComponents();
  void applyBodySettings();

  itemparts::HeldNode m_Node;
  std::atomic<bool> m_Placing;
};

// A ready buddy at the position, not yet in any processing (the scene-type
// maker: missions and loaded worlds).
std::shared_ptr<framework::Entity> spawnBuddy(const framework::Vector4d& position);
// A placement preview at the position (the maker of item type 102).
std::shared_ptr<framework::Entity> createBuddyPreview(const framework::Vector4d& position);

}  // namespace grelk
