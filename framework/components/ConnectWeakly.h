#pragma once
// Subscribes a component's member handler on its owner's dispatcher (kept in
// the component's connection list), or an entity's on its own dispatcher,
// holding the subscriber only weakly: a message that arrives while it is
// going, or after it has gone, finds nobody to call instead of freed memory,
// and the subscription never keeps it alive by itself.
#include <memory>

#include "framework/Component.h"

namespace framework::component {

template <class M, class C>
void connectWeakly(C& component, void (C::*handler)(const M&)) {
  std::weak_ptr<C> weak = std::static_pointer_cast<C>(component.getSelf());
  component.template connect<M>([weak, handler](const M& message) {
    if (std::shared_ptr<C> self = weak.lock()) ((*self).*handler)(message);
  });
}

// The same on the Processing's bus, for messages sent to the whole process.
template <class M, class C>
void connectWeaklyToProcessing(C& component, void (C::*handler)(const M&)) {
  std::weak_ptr<C> weak = std::static_pointer_cast<C>(component.getSelf());
  component.template connectToProcessing<M>([weak, handler](const M& message) {
    if (std::shared_ptr<C> self = weak.lock()) ((*self).*handler)(message);
  });
}

}  // namespace framework::component
