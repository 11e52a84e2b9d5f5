#pragma once
// What the player's drive needs to know of the running game that only the
// game's options hold: whether play is left for a menu (the drive then
// stands still and its clock does not run) and whether the "videocapture"
// option is on (flying burns no fuel). The game start hands in the real
// answers; until it does, and in tests that set none, play runs and fuel
// burns.
#include <functional>

namespace grelk {

struct PlayConditions {
  std::function<bool()> inMenu;
  std::function<bool()> videoCapture;
};

// Puts the answers in place and returns those set before.
PlayConditions setPlayConditions(PlayConditions conditions);

bool isPlayLeftForMenu();
bool isVideoCaptureMode();

}  // namespace grelk
