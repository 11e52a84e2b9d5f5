/*
 * Turns item announcements into at most one walking target. An announcement either goes straight
 * to onIslandCheck or first takes the round trip through the island question, whose answer comes
 * back through onIslandAnswer; onIslandCheck is the one place that sets the target. update then
 * either walks to that target, forgets it or gives up. The target is held weakly, so an entity
 * destroyed elsewhere reads as no target.
 */
#include "game/creatures/activities/SeekComponent.h"

#include <algorithm>

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/Timing.h"
#include "game/creatures/activities/CarryableSceneTypes.h"
#include "game/creatures/activities/SameIslandQuestion.h"

namespace grelk {

namespace m = framework::messages;
using framework::component::moreThanMilliseconds;
using framework::component::wholeSecondsBetween;

namespace seek {
constexpr double kJourneyHeight = 1.0;
}  // namespace seek

SeekComponent::SeekComponent(const std::shared_ptr<framework::Entity>& owner, const double& reach)
    : AI(owner), m_Reach(reach), m_TargetTime(framework::getElapsedSeconds()) {}

SeekComponent::~SeekComponent() = default;

void SeekComponent::init() {
  using framework::component::connectWeakly;
  using framework::component::connectWeaklyToProcessing;
  using framework::component::onProcessingWorker;
  connectWeaklyToProcessing(*this, &SeekComponent::handleItemAvailableMessage, onProcessingWorker);
  connectWeakly(*this, &SeekComponent::handleIsOnSameIslandMessage, onProcessingWorker);
  connectWeakly(*this, &SeekComponent::handleItemAvailableMessage, onProcessingWorker);
}

// The time limit keeps a question that never gets its answer from holding the seek open. Asked at
// 10.0 s, it still counts as awaited at 11.5 s but not at 12.5 s, though m_OutstandingAnswers is
// still 1.
bool SeekComponent::isWaitingForAnAnswer(double now) const {
  return m_OutstandingAnswers > 0 && !moreThanMilliseconds(m_LastQuestionTime, now, kIslandAnswerPatienceMs);
}

void SeekComponent::update() {
  if (!m_Active) return;
  const double now = framework::getElapsedSeconds();
  const std::shared_ptr<framework::Entity> target = m_Target.lock();
  if (!target) {
    if (!isWaitingForAnAnswer(now)) giveUp();
    return;
  }
  if (wholeSecondsBetween(m_TargetTime, now) > kGiveUpAfterSeconds) {
    giveUp();
    return;
  }
  const framework::Vector4d here = getPosition();
  const framework::Vector4d there = target->getPosition();
  // The slack keeps a target at the edge from being taken and dropped in turn: with reach 50 it is
  // taken up to 2500 squared and forgotten only beyond 2505, about 50.05 units. No end is
  // announced here; the next update finds no target and decides between waiting and giving up.
  if (there.distanceSquared(here) > m_Reach * m_Reach + kReachSlack) {
    m_Target.reset();
    m_TargetWatch.disconnect();
    return;
  }
  if (m_Pacing.due(there, now)) sendMessage(m::JourneyMessage(here, there, seek::kJourneyHeight));
}

// The target is cleared before the owner is told, so whoever reacts to the message already finds
// the component without one.
void SeekComponent::giveUp() {
  m_Target.reset();
  m_TargetWatch.disconnect();
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) owner->sendMessage(m::SeekEndedMessage());
}

void SeekComponent::handleItemAvailableMessage(const m::ItemAvailableMessage& message) {
  const std::shared_ptr<framework::Entity> item = message.getEntity();
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!item || !owner || !canCarrySceneType(owner->getSceneType(), item->getSceneType())) return;
  if (!m_Target.expired()) {
    onIslandCheck(true, message);
    return;
  }
  // The answer is handed to "ProcessingWorker", whatever thread gives it; it
  // holds the component weakly, so a seeker that has gone hears nothing.
  const std::weak_ptr<SeekComponent> weak = std::static_pointer_cast<SeekComponent>(getSelf());
  const IsOnSameIslandMessage::Reply reply(
      [weak, message](bool same) {
        if (const auto self = weak.lock()) self->onIslandAnswer(same, message);
      },
      processingWorker());
  // Counted before the question goes out. If an answer came during the send and the count rose
  // only afterwards, onIslandAnswer would clamp at 0 and the late increment would leave a 1 that
  // no answer takes away.
  ++m_OutstandingAnswers;
  m_LastQuestionTime = framework::getElapsedSeconds();
  sendMessage(IsOnSameIslandMessage(owner->getPosition(), item->getPosition(), reply));
}

void SeekComponent::handleIsOnSameIslandMessage(const IsOnSameIslandMessage& message) {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  // The inner reply holds its own copy of the message, because the grid answers after this handler
  // has returned.
  processing->send(GetIslandAtPositionMessageTwo(
      message.getA(), message.getB(),
      GetIslandAtPositionMessageTwo::Reply(
          [message](const IslandEntityList& islands) { compareIslands(message, islands); })));
}

void SeekComponent::onIslandAnswer(bool sameIsland, const m::ItemAvailableMessage& message) {
  // A "different island" answer lowers the count too, since it settles the question just as well.
  m_OutstandingAnswers = std::max(0, m_OutstandingAnswers - 1);
  onIslandCheck(sameIsland, message);
}

void SeekComponent::onIslandCheck(bool sameIsland, const m::ItemAvailableMessage& message) {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  const std::shared_ptr<framework::Entity> item = message.getEntity();
  if (!owner || !item || !sameIsland) return;
  const framework::Vector4d here = owner->getPosition();
  // Positions are read afresh, as both may have moved while the question was out. Several answers
  // can also arrive in turn, so a target may exist by now: an item at 30 units (900) replaces one
  // at 40 (1600).
  const double d2 = item->getPosition().distanceSquared(here);
  if (d2 > m_Reach * m_Reach) return;
  const std::shared_ptr<framework::Entity> target = m_Target.lock();
  // On a tie the current target stays.
  if (target && !(d2 < target->getPosition().distanceSquared(here))) return;
  m_Target = item;
  watchTarget(item);
  // Each new target gets the full 180 seconds. The current target announced again only ties with
  // itself, so it does not restart its own time.
  m_TargetTime = framework::getElapsedSeconds();
}

void SeekComponent::watchTarget(const std::shared_ptr<framework::Entity>& target) {
  const std::weak_ptr<SeekComponent> weak = std::static_pointer_cast<SeekComponent>(getSelf());
  auto handler = [weak](const m::PickedUpMessage& picked) {
    if (const auto self = weak.lock()) self->handleTargetStateMessage(picked);
  };
  const std::shared_ptr<framework::Worker> worker = processingWorker();
  // Assigning to the scoped connection ends the watch on the previous target.
  m_TargetWatch = worker ? target->getDispatcher().connectOn<m::PickedUpMessage>(worker, handler)
                         : target->getDispatcher().connect<m::PickedUpMessage>(handler);
}

void SeekComponent::handleTargetStateMessage(const m::PickedUpMessage&) {
  if (!m_Target.expired()) giveUp();
}

}  // namespace grelk
