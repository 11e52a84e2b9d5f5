#include "framework/LifecycleHooks.h"

namespace framework {

void callAllCallbacks(const HookList& hooks) {
  // The end of a std::list is a fixed sentinel, so hooks appended by a
  // running hook are reached by this walk.
  for (auto it = hooks.begin(); it != hooks.end(); ++it) (*it)();
}

void LifecycleHooks::runInit() {
  setStage(Initialised);
  callAllCallbacks(m_InitHooks);
}

void LifecycleHooks::runStart() {
  callAllCallbacks(m_StartHooks);
  setStage(Started);
}

void LifecycleHooks::runStop() {
  setStage(Stopping);
  callAllCallbacks(m_StopHooks);
}

void LifecycleHooks::runDestroy() {
  setStage(Destroying);
  callAllCallbacks(m_DestroyHooks);
  setStage(None);
}

void LifecycleHooks::addInitHook(const Hook& hook) {
  m_InitHooks.push_back(hook);
  if (getStage() > Initialised) hook();
}

void LifecycleHooks::addStartHook(const Hook& hook) {
  m_StartHooks.push_back(hook);
  if (getStage() > Started) hook();
}

void LifecycleHooks::addStopHook(const Hook& hook) { m_StopHooks.push_back(hook); }

void LifecycleHooks::addDestroyHook(const Hook& hook) { m_DestroyHooks.push_back(hook); }

}  // namespace framework
