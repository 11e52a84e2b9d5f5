/*
 * Passes connect, emit and disconnect calls to one boost signal whose full type is known just
 * here. The constructor and destructor are defined here because unique_ptr needs that complete
 * type to delete it.
 */
#include "framework/opWrapper.h"

#include <boost/signals2/signal.hpp>

namespace framework {

struct SignalCore::Signal {
  using Type = boost::signals2::signal<void(const messages::Message_base&)>;
  Type signal;
};

SignalCore::SignalCore() : m_Signal(std::make_unique<Signal>()) {}

SignalCore::~SignalCore() { m_Signal->signal.disconnect_all_slots(); }

void SignalCore::emit(const messages::Message_base& message) { m_Signal->signal(message); }

void SignalCore::disconnectAll() { m_Signal->signal.disconnect_all_slots(); }

boost::signals2::connection SignalCore::connectUntyped(UntypedHandler handler, const TrackedObjects& tracked) {
  Signal::Type::slot_type slot(std::move(handler));
  // With nothing tracked, the subscription lasts until it is disconnected.
  for (const std::weak_ptr<void>& object : tracked) slot.track_foreign(object);
  return m_Signal->signal.connect(slot, boost::signals2::at_back);
}

}  // namespace framework
