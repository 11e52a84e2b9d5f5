#pragma once
// Subscribes a component's member handler on its owner's dispatcher (kept in
// the component's connection list), or an entity's on its own dispatcher,
// holding the subscriber only weakly: a message that arrives while it is
// going, or after it has gone, finds nobody to call instead of freed memory,
// and the subscription never keeps it alive by itself.
//
// With `onProcessingWorker` the handler is bound to "ProcessingWorker"
// (Component.h): a message sent from another thread is handled there, after
// the send, by a copy; one that is still queued when the component goes
// finds nobody as well.
#include <memory>

#include "framework/Component.h"

namespace framework::component {

template <class C, class M>
auto weakHandler(C& component, void (C::*handler)(const M&)) {
  std::weak_ptr<C> weak = std::static_pointer_cast<C>(component.getSelf());
  return [weak, handler](const M& message) {
    if (std::shared_ptr<C> self = weak.lock()) ((*self).*handler)(message);
  };
}

template <class M, class C>
void connectWeakly(C& component, void (C::*handler)(const M&)) {
  component.template connect<M>(weakHandler(component, handler));
}

template <class M, class C>
void connectWeakly(C& component, void (C::*handler)(const M&), OnProcessingWorker bound) {
  component.template connect<M>(weakHandler(component, handler), bound);
}

// The same on the Processing's bus, for messages sent to the whole process.
template <class M, class C>
void connectWeaklyToProcessing(C& component, void (C::*handler)(const M&)) {
  component.template connectToProcessing<M>(weakHandler(component, handler));
}

template <class M, class C>
void connectWeaklyToProcessing(C& component, void (C::*handler)(const M&), OnProcessingWorker bound) {
  component.template connectToProcessing<M>(weakHandler(component, handler), bound);
}

}  // namespace framework::component
