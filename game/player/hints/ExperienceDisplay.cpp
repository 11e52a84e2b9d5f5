/*
 * Keeps one process-wide maker that can be swapped at run time and builds displays from it on
 * request.
 */
#include "game/player/hints/ExperienceDisplay.h"

#include <utility>

#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace experience_display {

ReplaceableHook<ExperienceDisplayMaker>& hook() {
  static ReplaceableHook<ExperienceDisplayMaker> maker;
  return maker;
}

}  // namespace experience_display

ExperienceDisplayMaker setExperienceDisplayMaker(ExperienceDisplayMaker maker) {
  return experience_display::hook().exchange(std::move(maker));
}

std::shared_ptr<ExperienceDisplay> makeExperienceDisplay() {
  // Test and call use this one copy, so a swap in between affects neither.
  const ExperienceDisplayMaker maker = experience_display::hook().get();
  return maker ? maker() : nullptr;
}

}  // namespace grelk
