#pragma once
// The component through which an entity holds items: the player (10 slots),
// the catapult (4) and the storehouse (100). It owns the entity's
// InventoryData, stores the items its owner touches or is handed, gives items
// out again as new entities, and, for the player, keeps the tool in hand: the
// item of the selected slot made into an entity that the owner's hold
// component holds. It also pays recipes, answers the item, craft, room and
// explore questions, lets its owner eat, throw and drop the tool in hand,
// shoots dirt bombs and scatters its items when the owner is destroyed.
//
// Threads: the handlers run on the sender's thread (the physics step, the
// input handling, the crafting menu, other components). The selection and
// the switch time are atomics; the tool in hand sits behind a small lock that
// is never held while a message goes out, so a receiver may send back.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include "framework/AI.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/items/Cost.h"
#include "game/items/ItemTypes.h"

namespace grelk {

class InventoryData;
class InventoryEntity;

class InventoryComponent : public framework::component::AI {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;

  InventoryComponent(int numSlots, std::shared_ptr<framework::Entity> owner);
  ~InventoryComponent() override;

  void init() override;
  void start() override;
  // The keys of the InventoryData under the caller's prefix; always true.
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  // The player's inventory also keeps its selected slot, and a loaded
  // selection puts that slot's item into the hand again.
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  static constexpr const char* kSelectedSlotKey = "SelectedSlot";

  std::shared_ptr<InventoryData> getInventoryData() const { return m_InventoryData; }
  // One item out of the slot at the 0-based index, as a new entity not yet
  // in the world; empty when nothing was taken.
  EntityPtr takeItemAt(int index);
  EntityPtr takeItemOfType(InventoryItemType type);
  // Counts one item of the item's type into the slots; true when stored.
  bool addItem(const std::shared_ptr<InventoryEntity>& item);
  // The total count (189) to the owner, once the owner has started.
  void reportCount();

  bool isPlayerInventory() const { return m_IsPlayerInventory.load(); }
  // 1-based; 0 and -1 both mean nothing is selected.
  std::int32_t getSelectedSlot() const { return m_SelectedSlot.load(); }
  EntityPtr getCurrentTool() const;
  // Non-empty and not shut down (an entity that has been shut down has no
  // components left).
  bool isToolAlive() const;
  int getNumSlots() const { return m_NumSlots; }

  // Handlers; each runs on the sender's thread.
  void onCollisionEntity(const framework::messages::CollisionMessage& message);
  void onObjectId16(const framework::messages::SelectSlotMessage& message);
  void onKeys166(const framework::messages::RightDragMessage& message);
  void onInventory194(const RefreshToolMessage& message);
  void onDeactivateAllTools(const framework::messages::DeactivateAllToolsMessage& message);
  void onKeys168(const framework::messages::PreviousSlotMessage& message);
  void onKeys169(const framework::messages::NextSlotMessage& message);
  void onInventoryEntity(const StoreItemMessage& message);

  // Requests answered through their callback (InventoryRequestHandlers.cpp).
  void onRemoveCostFromInventory(const RemoveCostFromInventory& message);
  void onHasItemsInInventory(const HasItemsInInventoryMessage& message);
  void onCanBuildAnything(const CanBuildAnythingMessage& message);
  // Heard on the processing's bus: only the asked holder's inventory answers.
  void onInventoryDoubleEntity(const HasRoomMessage& message);
  void onExploreRequest(const framework::messages::ExploreRequestMessage& message);

  // Using items: eating, throwing, dropping (InventoryUseHandlers.cpp).
  void onInventoryItemCount(const UseItemOfTypeMessage& message);
  void onObjectAction46(const framework::messages::UseItemMessage& message);
  void onObjectActionVector63(const framework::messages::LetGoAtMessage& message);
  void onEntity62(const framework::messages::LetGoMessage& message);

  // Bombs out of the inventory and scattering everything (InventoryBombs.cpp,
  // InventoryScatter.cpp).
  void onInventoryItem(const LaunchItemMessage& message);
  void onObjectState47(const framework::messages::DestroyedMessage& message);

  // Wheel stops: the 1-based number of the next or previous slot with
  // items, -1 past the last one (no wrap-around).
  std::int32_t nextFilledSlot() const;
  std::int32_t previousFilledSlot() const;

 private:
  bool canStore(const InventoryEntity& item) const;
  void storePickedItem(const std::shared_ptr<InventoryEntity>& item);
  std::uint32_t ownerSceneType() const;

  // Tool selection (InventoryTools.cpp).
  void selectSlot(std::int32_t slot);
  void releaseTool();
  EntityPtr createToolEntity(std::int64_t index) const;
  void holdSelectedItem();
  void holdTool(const EntityPtr& tool);
  void holdAndPlaceItem(const EntityPtr& item);
  // holdTool with an optional set-down request after the hold request.
  void takeIntoHand(const EntityPtr& tool, bool setDown);
  void switchByWheel(bool next);
  void setCurrentTool(const EntityPtr& tool);
  EntityPtr exchangeCurrentTool(const EntityPtr& tool);

  // A new item without room (InventorySetDown.cpp): set down on the ground
  // a step in front of the owner, as the spawn finder's surface query gives
  // it, so it never starts inside the terrain; with no ground there, on the
  // ground under the owner; with none at all, held and placed as before.
  void setDownOnGround(const std::shared_ptr<InventoryEntity>& item);
  // Puts the tool back into the world with a push along the player's view.
  void throwTool(const EntityPtr& tool);
  // Launches a dirt bomb from the origin ((0, 0, 0): in front of the player).
  void shootBomb(const framework::Vector4d& origin, const EntityPtr& item, double speed);
  // A sound (170) to the owner, with zero vectors.
  void playOwnerSound(const char* soundFile, std::int32_t minimumIntervalMs);
  // The handlers beyond storing and the tool in hand (InventoryUseHandlers.cpp).
  void connectRequestAndUseHandlers();

  const std::int32_t m_NumSlots;
  const std::shared_ptr<InventoryData> m_InventoryData;
  std::atomic<bool> m_IsPlayerInventory{false};
  std::atomic<std::int32_t> m_SelectedSlot{0};
  // The slot whose tool the last deselection by the menus put away; 0 once
  // another slot is chosen.
  std::atomic<std::int32_t> m_PutAwaySlot{0};
  mutable std::mutex m_ToolLock;
  EntityPtr m_CurrentTool;  // guarded by m_ToolLock
  std::atomic<double> m_LastToolSwitchTime{0.0};
};

// The scene types of loose items that the player picks up on contact.
bool isPickableSceneType(std::uint32_t sceneType);
// True when the entity carries a component that marks it as pickable.
bool hasPickableComponent(const framework::Entity& entity);

}  // namespace grelk
