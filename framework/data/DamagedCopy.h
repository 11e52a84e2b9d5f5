#pragma once
// Keeping a damaged file aside, so that the game can go on with defaults or
// regenerated data while the bytes stay for a look (or a rescue). Every
// copy is kept: the first is "<file>.bad", later ones "<file>.bad.1",
// "<file>.bad.2", ..., so a newer damaged file never replaces an older copy.
#include <string>

namespace framework {
namespace data {

// Renames the file to the first free copy name (never over an existing
// file, even one made meanwhile) and logs "[warn ] Damaged file <file> kept
// as <copy>". Returns the copy's name, or an empty text with an "[error] "
// line when the file could not be moved.
std::string keepDamagedCopy(const std::string& path);

}  // namespace data
}  // namespace framework
