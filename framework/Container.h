#pragma once
// A named unit of the running game (World, Graphics, Physics) with four
// stages, init, start, stop and destroy, fired on the container's worker:
// at once when the caller already runs there, otherwise posted to the worker
// while the caller waits. A container given no worker creates one named after
// itself and starts it at runInit; a shared worker is never started here.
// The container never stops or joins its worker: whoever takes its handle at
// shutdown does (the World hands its worker to the game state's exit list).
//
// Handlers that a container connects on the Processing's dispatcher go into
// its connection list; runStop cuts them before the stop stage runs.
#include <boost/signals2/connection.hpp>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "framework/ExecutionStage.h"
#include "framework/Worker.h"

namespace grelk {

class Container {
 public:
  Container(const std::string& name, const std::shared_ptr<framework::Worker>& worker);
  // A container with a worker of its own, made for one of the game's thread
  // roles (the World's, say) and started at runInit.
  Container(const std::string& name, framework::ThreadRole role);
  virtual ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // Each returns after the stage's slots have run; false when the stage
  // could not run on the worker (it is stopped, or it waits on the caller).
  bool runInit();
  bool runStart();
  bool runStop();
  bool runDestroy();

  std::shared_ptr<framework::Worker> getWorker() const { return worker; }
  const std::string& getName() const { return name; }
  bool ownsItsWorker() const { return ownsWorker; }

  void keepConnection(const boost::signals2::connection& connection);
  void disconnectAll();

 protected:
  executionStage init;
  executionStage start;
  executionStage stop;
  executionStage destroy;

  void fireInit() { init.fire(); }
  void fireStart() { start.fire(); }
  void fireStop() { stop.fire(); }
  void fireDestroy() { destroy.fire(); }

 private:
  bool fireOnWorker(void (Container::*fire)());

  std::shared_ptr<framework::Worker> worker;
  std::string name;
  bool ownsWorker;
  std::mutex connectionsLock;
  std::list<boost::signals2::connection> connections;
};

}  // namespace grelk
