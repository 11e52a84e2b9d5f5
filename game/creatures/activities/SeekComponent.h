#pragma once
// The seeking activity: the seeker hears the items that announce themselves
// (36), keeps the nearest one it may carry that lies on its own island and
// within reach, and walks there through its GoComponent (34). Touching the
// item is the behaviour component's business (it switches to carrying).
//
//   36 item (bus, and the owner's own dispatcher, where the behaviour hands
//      on the announcement that starts the seek)
//        no item, or not carryable (canCarrySceneType): nothing
//        a target already: weighed at once (same island assumed)
//        no target: asks 85 (a = seeker, b = item); the seeker's own handler
//        asks the grid (86); the answer comes back on "ProcessingWorker"
//   weighing   same island, d2 <= reach^2, and strictly nearer than the
//              target: it becomes the target (its pick-up, 10, is watched)
//   update     target gone, or more than 180 whole seconds since it was
//              taken: give up (43 to the owner). With no target and an
//              island answer outstanding, it waits for it, at most 2 s
//              (program clock), before it gives up. Target farther than
//              reach^2 + 5 (squared): forgotten. Else a journey (34) to the
//              target, paced by JourneyPacing.
//   10 on the target (someone picked it up): give up
//
// The component outlives its removal from the owner (the behaviour component
// keeps it): the target, its time and an answer still outstanding stay, and
// a target taken meanwhile is walked to when seeking starts again.
//
// Threads: every handler, the island answer and the target's pick-up notice
// run on "ProcessingWorker", where update runs: plain fields. The grid
// answers 86 on its own worker ("GridChunkHelper"); that answer is handed
// on to "ProcessingWorker" by the reply's worker, never applied there.
#include <boost/signals2/connection.hpp>
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/creatures/activities/JourneyPacing.h"

namespace grelk {

class SeekComponent : public framework::component::AI {
 public:
  static constexpr double kBuddyReach = 50.0;
  static constexpr std::int32_t kGiveUpAfterSeconds = 180;
  static constexpr std::int32_t kIslandAnswerPatienceMs = 2000;
  // Beyond reach^2 plus this (squared units) a target is forgotten.
  static constexpr double kReachSlack = 5.0;

  SeekComponent(const std::shared_ptr<framework::Entity>& owner, const double& reach = kBuddyReach);
  ~SeekComponent() override;

  // Subscribes 36 on the bus, 85 and 36 on the owner.
  void init() override;
  void update() override;

  void handleItemAvailableMessage(const framework::messages::ItemAvailableMessage& message);
  void handleIsOnSameIslandMessage(const IsOnSameIslandMessage& message);
  void handleTargetStateMessage(const framework::messages::PickedUpMessage& message);
  void onIslandCheck(bool sameIsland, const framework::messages::ItemAvailableMessage& message);
  void giveUp();

  // Read on "ProcessingWorker" (or after waiting for it).
  std::shared_ptr<framework::Entity> getTarget() const { return m_Target.lock(); }
  double getTargetTime() const { return m_TargetTime; }
  int getOutstandingAnswers() const { return m_OutstandingAnswers; }

 private:
  void onIslandAnswer(bool sameIsland, const framework::messages::ItemAvailableMessage& message);
  bool isWaitingForAnAnswer(double now) const;
  void watchTarget(const std::shared_ptr<framework::Entity>& target);

  const double m_Reach;
  std::weak_ptr<framework::Entity> m_Target;
  bool m_Active = true;
  double m_TargetTime;
  int m_OutstandingAnswers = 0;
  double m_LastQuestionTime = 0.0;
  boost::signals2::scoped_connection m_TargetWatch;
  JourneyPacing m_Pacing;
};

}  // namespace grelk
