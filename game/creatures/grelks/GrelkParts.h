#pragma once
// What the grelks are built from beyond their components: a handler of the
// entity itself bound to "ProcessingWorker", the body settings every grelk
// makes at its start, and the blast that ends a grelk once.
#include <memory>
#include <utility>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "game/scene/NodeFactory.h"
#include "game/items/DeathLatch.h"

namespace grelk::grelkparts {

// Subscribes the entity's member handler on its own dispatcher, bound to
// its Processing's worker: a message sent there (the entity frame, a
// component's update) is handled at once, one sent from another thread (a
// health report from the physics step) is posted there. So the handler and
// the entity's hooks and update never run at once and share plain fields.
// The handler holds the entity weakly: a copy still queued when the entity
// goes finds nobody. Without a Processing the subscription is an ordinary one.
template <class M, class E>
void connectOnWorker(E& entity, void (E::*handler)(const M&)) {
  const std::weak_ptr<E> weak = std::static_pointer_cast<E>(entity.getSelf());
  auto call = [weak, handler](const M& message) {
    if (const std::shared_ptr<E> self = weak.lock()) ((*self).*handler)(message);
  };
  const std::shared_ptr<framework::Processing> processing = entity.getProcessing();
  entity.getDispatcher().template connectOn<M>(processing ? processing->getWorker() : nullptr, std::move(call));
}

// The start of every grelk: the node casts its shadow in the mode given,
// contacts never turn the body (a zero angular factor) and the body's
// friction is set.
void settleBody(framework::Entity& entity, const NodePtr& node, int shadowMode, double friction);

// Ends the entity in a blast of the first explosion type (the bombs' and
// creatures' crater type), lasting 800 ms, and asks for its removal.
void blastAndLeave(framework::Entity& entity, double radius);
// The same, done only by the first call through the latch: health reports
// keep reaching a dying grelk until the Processing has removed it. True
// when this call did it.
bool explodeOnce(framework::Entity& entity, DeathLatch& death, double radius);

}  // namespace grelk::grelkparts
