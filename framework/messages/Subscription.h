#pragma once
// Subscribing a member function on a dispatcher that its object does not own
// (a protection watching its bomb-gather station, a component watching the
// entity it carries). A plain-pointer handler on another object's dispatcher
// would otherwise outlive its object: the dispatcher keeps the subscription
// until it is cleared, and the next message would call into freed memory.
//
// connectTracked binds the handler with a plain pointer, so it does not keep
// its object alive, but tracks the object weakly: once the object is gone
// the handler is never called again and the subscription is dropped, and
// while the handler runs the object cannot be destroyed under it. Keep the
// returned connection in a ScopedConnection (or the owner's connection list)
// as well, so the subscription also ends at once when the object stops.
#include <boost/signals2/connection.hpp>
#include <functional>
#include <memory>

#include "framework/MessageDispatcher.h"
#include "framework/opWrapper.h"

namespace framework::messages {

// Disconnects when destroyed or reassigned.
using ScopedConnection = boost::signals2::scoped_connection;

template <class M, class Owner>
boost::signals2::connection connectTracked(MessageDispatcher& dispatcher, const std::shared_ptr<Owner>& owner,
                                           void (Owner::*handler)(const M&)) {
  Owner* self = owner.get();
  typename opWrapper_templ<M>::Slot slot([self, handler](const M& message) { (self->*handler)(message); });
  slot.track_foreign(std::weak_ptr<Owner>(owner));
  return dispatcher.connect<M>(slot);
}

// The same for a function object that needs the owner to be alive.
template <class M, class Owner, class Handler>
boost::signals2::connection connectTracked(MessageDispatcher& dispatcher, const std::shared_ptr<Owner>& owner,
                                           Handler handler) {
  typename opWrapper_templ<M>::Slot slot(std::move(handler));
  slot.track_foreign(std::weak_ptr<Owner>(owner));
  return dispatcher.connect<M>(slot);
}

}  // namespace framework::messages
