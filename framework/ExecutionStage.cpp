/*
 * Forwards connecting and firing to a boost signal that each stage owns.
 */
#include "framework/ExecutionStage.h"

#include <boost/signals2/signal.hpp>

namespace grelk {

struct executionStage::Signal {
  boost::signals2::signal<void()> signal;
};

executionStage::executionStage() : m_Signal(std::make_unique<Signal>()) {}

// Defaulted here, since unique_ptr can delete Signal only where the type is complete.
executionStage::~executionStage() = default;

boost::signals2::connection executionStage::connect(const boost::function<void()>& slot) {
  return m_Signal->signal.connect(slot, boost::signals2::at_back);
}

void executionStage::fire() { m_Signal->signal(); }

}  // namespace grelk
