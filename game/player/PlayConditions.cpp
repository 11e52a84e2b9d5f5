/*
 * Answers two yes-or-no questions through replaceable callbacks kept in one shared hook; an empty
 * callback counts as no.
 */
#include "game/player/PlayConditions.h"

#include <utility>

#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace play_conditions {

ReplaceableHook<PlayConditions>& hook() {
  static ReplaceableHook<PlayConditions> conditions;
  return conditions;
}

}  // namespace play_conditions

PlayConditions setPlayConditions(PlayConditions conditions) {
  return play_conditions::hook().exchange(std::move(conditions));
}

bool isPlayLeftForMenu() {
  // Testing and calling a local copy keeps setPlayConditions from swapping the callback between
  // the two steps.
  const PlayConditions conditions = play_conditions::hook().get();
  return conditions.inMenu && conditions.inMenu();
}

bool isVideoCaptureMode() {
  const PlayConditions conditions = play_conditions::hook().get();
  return conditions.videoCapture && conditions.videoCapture();
}

}  // namespace grelk
