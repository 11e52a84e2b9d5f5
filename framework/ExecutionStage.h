#pragma once
// One life-cycle stage of a container: a signal without arguments whose slots
// run in connection order on the thread that fires it. Derived containers
// connect their stage functions in their constructors; only the container
// fires its stages.
#include <boost/function.hpp>
#include <boost/signals2/signal.hpp>

namespace grelk {

class executionStage {
 public:
  executionStage() = default;
  virtual ~executionStage() = default;
  executionStage(const executionStage&) = delete;
  executionStage& operator=(const executionStage&) = delete;

  boost::signals2::connection connect(const boost::function<void()>& slot);
  void fire();

 private:
  boost::signals2::signal<void()> signal;
};

}  // namespace grelk
