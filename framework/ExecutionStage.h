#pragma once
// One life-cycle stage of a container: a signal without arguments whose slots
// run in connection order on the thread that fires it. Derived containers
// connect their stage functions in their constructors; only the container
// fires its stages.
#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <memory>

namespace grelk {

class executionStage {
 public:
  executionStage();
  virtual ~executionStage();
  executionStage(const executionStage&) = delete;
  executionStage& operator=(const executionStage&) = delete;

  boost::signals2::connection connect(const boost::function<void()>& slot);
  void fire();

 private:
  // The signal lives in the .cpp, so that the many files that include a
  // container do not compile the signal machinery again.
  struct Signal;
  std::unique_ptr<Signal> m_Signal;
};

}  // namespace grelk
