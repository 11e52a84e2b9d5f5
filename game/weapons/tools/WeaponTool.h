#pragma once
// Every hand tool and weapon item: the bomb gun, the blue eye, the axe, the
// drill, the cannon and the dirt-bomb tool. One class serves all six; the
// kind (ToolKinds.h) gives each its item type, scene type, model, scales,
// box and mass, and the scene type chooses what an action does.
//
//   in (own dispatcher)        what happens
//   58 action                  blue eye: a blue corn along the view, sound,
//                              recoil (137); cannon: 188 (a dirt bomb) to
//                              the player; drill: animation and sound
//   59 second action           drill: its holder fills terrain at its aim
//                              point, at least 100 ms after the last use
//   60 action on an entity     axe: sound, 47 to the target, target removed;
//                              drill on a chunk: its holder carves at its
//                              hit point (100 ms rule); drill on anything
//                              else: sound, 47, target removed
//   63 let go at a point       placed scale, a body (made once, 137 moves it
//                              there; afterwards 119 puts it back), and a
//                              selection highlight
//   187 stored                 held scale, every highlight removed, 120
//   161 mouse (bus)            bomb gun: a corn along the view with the left
//                              button, more than 250 ms after the last shot
//
// The holder (ToolHolder.h) is handed in by whoever takes the tool into the
// hand and taken back when it lets go; a drill nobody holds digs nothing.
//
// Threads: the messages come from the "Keys" worker, the window thread and
// "ProcessingWorker"; every handler is bound to "ProcessingWorker" and runs
// there, one at a time, so one interval lets one timed action through and
// one body is made without a lock. The node, the last use time and the fire
// interval are set at init, before the first handler is connected. The
// getters read that state: call them on "ProcessingWorker", or after
// waiting for it. The holder alone sits behind a small lock: a let-go may
// take it back from whichever thread lets go.
#include <mutex>
#include <memory>

#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/scene/NodeFactory.h"
#include "game/items/InventoryEntity.h"

namespace framework::component {
class PhysicsComponent;
}

namespace grelk {

struct ToolKind;
class ToolHolder;

class WeaponTool : public InventoryEntity {
 public:
  // The drill's least pause between two terrain edits, in whole milliseconds.
  static constexpr std::int32_t kDrillIntervalMs = 100;
  // The bomb gun's pause: a shot needs more than this many whole milliseconds.
  static constexpr std::int32_t kBombGunIntervalMs = 250;

  WeaponTool(const framework::Vector4d& position, const ToolKind& kind,
             const std::shared_ptr<framework::Model>& model);
  ~WeaponTool() override;

  const ToolKind& getKind() const { return m_Kind; }
  double getLastUseTime() const { return m_LastUseTime; }
  std::int32_t getFireInterval() const { return m_FireInterval; }
  NodePtr getNode() const { return m_Node; }
  std::shared_ptr<framework::component::PhysicsComponent> getBody() const { return m_Body; }
  // Who holds the tool now; empty: nobody. Kept weakly, so a holder that
  // goes never keeps the tool's edits alive.
  void setHolder(std::weak_ptr<ToolHolder> holder);
  std::shared_ptr<ToolHolder> getHolder() const;

  void onAction(const framework::messages::ToolActionMessage& message);
  void onSecondaryAction(const framework::messages::ToolSecondActionMessage& message);
  void onEntityAction(const framework::messages::ToolActionOnEntityMessage& message);
  void onPlaced(const framework::messages::LetGoAtMessage& message);
  void onStored(const TakenIntoInventoryMessage& message);
  void onMouse(const framework::messages::MouseMessage& message);

 private:
  void onInit();
  // True, with the last use time moved to now, when the interval has run:
  // at least minimumMs when inclusive, more than it otherwise.
  bool claimUse(std::int32_t minimumMs, bool inclusive);
  void sound(const std::string& name, std::int32_t minimumIntervalMs, const framework::Vector4d& source);
  void playDrillAnimation();
  void destroyTarget(const std::shared_ptr<framework::Entity>& target, const std::string& soundName);
  void drillChunk(const std::shared_ptr<framework::Entity>& chunk);
  void shootCorn(double ahead, double size, unsigned sceneType, bool blue);
  void recoil(const framework::Vector4d& viewDirection);
  void removeSelectables();

  const ToolKind& m_Kind;
  double m_LastUseTime = 0.0;
  std::int32_t m_FireInterval = 0;
  NodePtr m_Node;
  std::shared_ptr<framework::component::PhysicsComponent> m_Body;
  mutable std::mutex m_HolderLock;
  std::weak_ptr<ToolHolder> m_Holder;
};

}  // namespace grelk
