#pragma once
// World names become folder names under "saves", so every name that reaches
// the file system passes these rules first. Refused: an empty name, one
// longer than 64 characters, "." or "..", a name beginning with a dot, and
// names holding '/', '\\' or a control character. Letters and digits of any
// script (names are UTF-8), blanks and punctuation are fine.
#include <string>

namespace grelk {

constexpr std::size_t kMaxWorldNameCharacters = 64;

// An empty text when the name is fine, else a sentence saying why it is not,
// fit to show the user ("A world name cannot contain '/'.").
std::string worldNameProblem(const std::string& name);
inline bool isValidWorldName(const std::string& name) { return worldNameProblem(name).empty(); }

// Characters of a UTF-8 text: bytes that do not continue a sequence.
std::size_t countCharacters(const std::string& text);

// True when folder/name/ lies directly inside folder once both are written
// in normal form: the last guard before a path is used, so a name that
// slipped past the rules still cannot reach outside the save folder.
bool staysUnderFolder(const std::string& folder, const std::string& name);

// folder + "/" + name + "/" for a valid name that stays under the folder;
// an empty text otherwise (an empty path opens nothing).
std::string worldFolderPath(const std::string& savesFolder, const std::string& name);

// Creates the world folder and any missing folder above it. False with an
// "[error] " line when the name is refused or the folder cannot be made.
bool createWorldFolder(const std::string& savesFolder, const std::string& name);

}  // namespace grelk
