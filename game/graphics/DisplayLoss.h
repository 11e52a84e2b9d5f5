#pragma once
// A window whose display goes away (the X server ends, the session closes)
// must not take the game down with it: by default the X library ends the
// process on the spot, without the save at stop and without joining a
// worker. Watched, the lost connection is said in one "[error] " line and
// turned into the World's exit request; the X library then treats the
// display as dead and the game stops, saves and joins its workers as after
// any other exit request.
#include <functional>

namespace grelk {

// Watches the window's X display (Irrlicht's exposed X11Display; null does
// nothing). The latest call's reaction holds. False when the X library in
// use cannot hand the lost connection back to the program.
bool watchDisplayLoss(void* x11Display, std::function<void()> onLost);

// True once a watched display was lost. The graphics libraries' own clean-up
// at process exit would wait for ever on the dead connection, so the entry
// point ends the process without it, after its own shutdown is complete.
bool displayWasLost();

}  // namespace grelk
