#include "framework/ExecutionStage.h"

namespace grelk {

boost::signals2::connection executionStage::connect(const boost::function<void()>& slot) {
  return signal.connect(slot, boost::signals2::at_back);
}

void executionStage::fire() { signal(); }

}  // namespace grelk
