#pragma once
// Which world "Continue" (the "--continue" option at start-up, the menu's
// button) opens when no game runs: the world the game data remembers; when
// it remembers none (a first run, or "gamedata.dat" damaged or empty), the
// world saved last among the folders under "saves". The worlds are their
// folders, so losing the list of worlds loses no world.
#include <string>

namespace grelk {

class GameData;

// The world folder under the save folder with a valid name that was saved
// last: its folder's last change (every save renames files into it) or its
// last-played time, whichever is later. Empty when there is none.
std::string findLatestSavedWorld(const GameData& data);

// The remembered world while its folder is there, else (a "[warn ] " line
// when it is gone) the latest saved one, said in an "[info ] " line naming
// it; empty, with a "[warn ] " line, when there is no world: the start menu
// stays.
std::string chooseWorldToContinue(const GameData& data);

// Whether the world's folder is there (a loaded or continued world must
// be; only a new game creates one).
bool worldFolderExists(const GameData& data, const std::string& name);

}  // namespace grelk
