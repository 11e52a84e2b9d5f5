#pragma once
// Where the player's mouse buttons and the F key act on the world. It keeps
// the object the player holds (its tool) and turns the buttons into:
//
//   in (player's dispatcher)   with                  out
//   163 left click             a hand tool           60 (aimed entity it may
//                                                    act on) or 58, to the player
//                              a circuit board,      74 to the robot, drop,
//                              aimed at a robot      57 (true, true) to the player
//                              a preview (13)        52 to it, then a drop and 194
//                              anything else         drop, 194 to the player
//                              nothing, aimed at:    buddy 53; storehouse or
//                                                    catapult: explore (196, 221);
//                                                    other: 91 to the player
//   164 right click            a hand tool           59 to the player
//   167 left held              the drill             60 or 58, at most every 150 ms
//   82 F released              aimed storehouse or catapult: explore
//   61 now holding             the entity becomes the tool (axe, drill,
//                              board: aim marker shown)
//   62, 63 let go              the tool is forgotten, the aim marker shown
//   1 entity gone              the tool is forgotten when it is that entity
//   19 view ray                the aim marker (126/127 to the player) or the
//                              hit entity's highlight (126 to it)
//   67 drop                    drop the tool
//
// At init it adds the hold component that carries ordinary objects.
//
// Threads: the buttons come on the "Keys" worker, F on the window thread,
// the view ray on the physics thread, the hold notices on the holders'
// threads; every handler is bound to "ProcessingWorker", so they all run
// there, one after the other, and share the tool, the aim-marker flag and
// the repeat time without a lock. A drop comes straight back as 62 inside
// the send, since the hold component answers on the same thread. The
// getters read that state: call them on "ProcessingWorker", or after
// waiting for it.
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"

namespace grelk {

// Whether a held tool of one scene type may act on a target of another:
// the axe on storehouses, palms, start objects, refineries, logs, fences
// and metal trees; the drill on terrain, storehouses, start objects,
// refineries, stone mines, catapults and metal trees; a circuit board on a
// walking robot.
bool canToolActOn(int toolSceneType, int targetSceneType);

class PlayerToolComponent : public framework::component::AI {
 public:
  // Whole milliseconds the held left button must stay quiet between two
  // repeated drill actions (a repeat needs more than this).
  static constexpr std::int32_t kRepeatIntervalMs = 150;

  explicit PlayerToolComponent(const std::shared_ptr<framework::Entity>& owner);
  void init() override;

  std::shared_ptr<framework::Entity> getTool() const;
  bool isAimMarkerShown() const { return m_AimMarkerShown; }
  double getLastRepeatTime() const { return m_LastRepeatTime; }

  void handleKeys163(const framework::messages::LeftButtonDownMessage& message);
  void handleKeys164(const framework::messages::RightButtonDownMessage& message);
  void handleKeys167(const framework::messages::LeftButtonHeldMessage& message);
  void handleObjectActionEntity61(const framework::messages::NowHoldingMessage& message);
  void handleEntity62(const framework::messages::LetGoMessage& message);
  void handleObjectActionVector63(const framework::messages::LetGoAtMessage& message);
  void handleObjectId1(const framework::messages::ReleaseObjectIdMessage& message);
  void handleEntityBool19(const framework::messages::AimedEntityMessage& message);
  void handleObjectAction67(const framework::messages::DropToolMessage& message);
  void handleObjectAction82(const framework::messages::ExploreKeyMessage& message);

 private:
  std::shared_ptr<framework::Entity> aimedEntity() const;
  void showAimMarker();
  void hideAimMarker();
  void forgetTool();
  void dropObject();
  void exploreInventoryOf(const std::shared_ptr<framework::Entity>& entity);
  // Sends the tool action (60 on the aimed entity when the tool may act on
  // it, else 58) to the player.
  void sendToolAction(const framework::Entity& tool, const std::shared_ptr<framework::Entity>& aimed);

  // The player the component asks for its aim; weak, as the player owns it.
  const std::weak_ptr<framework::Entity> m_Player;
  std::weak_ptr<framework::Entity> m_Tool;
  bool m_AimMarkerShown = false;
  double m_LastRepeatTime = 0.0;
};

}  // namespace grelk
