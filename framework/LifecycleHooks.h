#pragma once
// How far an object has come in its life, with a list of hooks per stage:
//   0 none (constructed or destroyed), 1 initialised, 2 started, 3 stopping,
//   4 destroying.
// runInit sets stage 1 before its hooks; runStart sets stage 2 after its
// hooks (during them the object still counts as initialised); runStop sets
// 3 before its hooks; runDestroy sets 4, runs its hooks, then 0.
//
// The lists belong to the thread that drives the owner's life and are not
// locked; the stage is read from other threads and is atomic. A hook added to
// a list while that list runs is reached by the same run.
#include <atomic>
#include <boost/function.hpp>
#include <list>

namespace framework {

using HookList = std::list<boost::function<void()>>;

// Calls every function of the list in order on the calling thread; an empty
// function throws boost::bad_function_call and the rest are not called.
void callAllCallbacks(const HookList& hooks);

class LifecycleHooks {
 public:
  using Hook = boost::function<void()>;

  enum Stage : int { None = 0, Initialised = 1, Started = 2, Stopping = 3, Destroying = 4 };

  LifecycleHooks() = default;
  LifecycleHooks(const LifecycleHooks&) = delete;
  LifecycleHooks& operator=(const LifecycleHooks&) = delete;

  void runInit();
  void runStart();
  void runStop();
  void runDestroy();

  // Appends; also runs the hook at once when the stage is past initialised.
  void addInitHook(const Hook& hook);
  // Appends; also runs the hook at once when the stage is past started.
  void addStartHook(const Hook& hook);
  void addStopHook(const Hook& hook);
  void addDestroyHook(const Hook& hook);

  int getStage() const { return m_Stage.load(std::memory_order_acquire); }
  bool isInitialised() const { return getStage() == Initialised; }
  bool isStarted() const { return getStage() == Started; }
  bool isStageBefore(int stage) const { return getStage() < stage; }
  bool isStageAfter(const int& stage) const { return stage < getStage(); }

 private:
  void setStage(int stage) { m_Stage.store(stage, std::memory_order_release); }

  std::atomic<int> m_Stage{None};
  HookList m_InitHooks;
  HookList m_StartHooks;
  HookList m_StopHooks;
  HookList m_DestroyHooks;
};

}  // namespace framework
