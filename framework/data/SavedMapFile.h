#pragma once
// The one rule by which the game reads each of its data-map files
// ("settings.cfg", "gamedata.dat", "world.dat", "player.dat", "islands.dat",
// "graphics.dm" and the chunks' ".dm" entity files):
//
//   missing      normal (a new world, a first run): the defaults, no line
//   empty        damaged: the game never writes an empty data-map file
//                (saving an empty map leaves the old file), so zero bytes
//                are what a cut-off copy or a full disk leaves
//   damaged      one "[error] " line naming the file and what the game does
//                instead; the file is kept aside (DamagedCopy.h) and the map
//                emptied, so the next save writes a sound file
//   unreadable   there, but not readable as a file: one "[error] " line; it
//                is left where it is, and the caller must not replace it
#include <string>

namespace framework {
namespace data {

class DataMap;

enum class SavedMapState {
  Read,        // the map holds the file's entries
  Missing,     // no file: the map is empty
  SetAside,    // empty or damaged: logged, kept aside, the map emptied
  Unreadable,  // not readable: logged, left alone, the map emptied
};

// Judges the map's latest load by the rule above. what names the file for
// the user ("world file"), instead says what the game does without it
// ("the world goes on without it").
SavedMapState checkSavedMap(DataMap& map, const std::string& what, const std::string& instead);

// Loads the map's file again and judges it.
SavedMapState loadSavedMap(DataMap& map, const std::string& what, const std::string& instead);

// True when the file may be written over: it was read, or it is not there
// (missing, or kept aside).
inline bool mayReplace(SavedMapState state) { return state != SavedMapState::Unreadable; }

}  // namespace data
}  // namespace framework
