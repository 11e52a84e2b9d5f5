#pragma once
// Sends a message to an entity from a worker's thread, whichever thread
// asks: a copy of the message is posted to the worker, and the entity's
// handlers hear it there, in the order one thread posted its messages. The
// posted call holds the entity until the send has run (a handle dropped by
// the poster meanwhile does not lose the message); a worker that has
// stopped takes nothing, and the entity is not held.
//
//   postSend(*keysWorker, player, LeftButtonDownMessage(0, 0, 0));
//
// The keys worker uses it so that every input the player hears reaches it
// from one thread, in the order it was made.
#include <memory>

#include "framework/Entity.h"
#include "framework/Worker.h"

namespace framework {

// True when the send is queued and will run; false, with nothing queued,
// when there is no target or the worker has stopped.
template <class M>
bool postSend(Worker& worker, const std::shared_ptr<Entity>& target, const M& message) {
  if (!target || worker.isStopped()) return false;
  return worker.post([target, message] { target->sendMessage(message); });
}

}  // namespace framework
