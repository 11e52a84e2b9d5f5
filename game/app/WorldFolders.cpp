/*
 * Turns a world name into a folder path behind two separate guards: text rules on the name, then a
 * comparison of normalised paths. worldFolderPath gives a path only when both pass.
 * createWorldFolder goes through the same guards but runs the rules itself first, so that its log
 * line can name the broken one. It is the only function here that touches the disk; the path check
 * works on text alone.
 */
#include "game/app/WorldFolders.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "framework/platform/Logging.h"

namespace grelk {

namespace {

// Continuation bytes have the form 10xxxxxx, so "é" (0xC3 0xA9) counts as one character.
bool isContinuationByte(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// C0 controls, DEL, and the C1 controls U+0080..U+009F (UTF-8 0xC2 0x80..0x9F).
bool holdsControlCharacter(const std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x20u || byte == 0x7Fu) return true;
    // U+0085 (0xC2 0x85) is caught here, while the no-break space (0xC2 0xA0) lies above the range
    // and passes.
    if (byte == 0xC2u && i + 1 < name.size()) {
      const auto next = static_cast<unsigned char>(name[i + 1]);
      if (next >= 0x80u && next <= 0x9Fu) return true;
    }
  }
  return false;
}

// Spaces and no-break spaces only: a name nobody can read in a list.
bool isBlank(const std::string& name) {
  // An empty name never enters the loop and so counts as blank.
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ' ') continue;
    if (static_cast<unsigned char>(name[i]) == 0xC2u && i + 1 < name.size() &&
        static_cast<unsigned char>(name[i + 1]) == 0xA0u) {
      // Steps over the second byte, which would otherwise be read as a visible character on the
      // next pass.
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

std::size_t countCharacters(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) {
    if (!isContinuationByte(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

std::string worldNameProblem(const std::string& name) {
  // Must stay first: it also turns away the empty name, on which front() below would be undefined.
  if (isBlank(name)) return "A world name cannot be empty.";
  if (countCharacters(name) > kMaxWorldNameCharacters) {
    return "A world name can be at most " + std::to_string(kMaxWorldNameCharacters) +
           " characters long.";
  }
  if (name == "." || name == "..") return "A world name cannot be \".\" or \"..\".";
  if (name.front() == '.') return "A world name cannot begin with a dot.";
  if (name.find('/') != std::string::npos) return "A world name cannot contain '/'.";
  if (name.find('\\') != std::string::npos) return "A world name cannot contain '\\'.";
  if (holdsControlCharacter(name)) return "A world name cannot contain control characters.";
  return {};
}

bool staysUnderFolder(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  if (name.empty()) return false;
  fs::path base = fs::path(folder.empty() ? "." : folder).lexically_normal();
  if (!base.has_filename()) base = base.parent_path();  // "saves/" -> "saves"
  // With folder "saves", the name "a/b" leaves two components and "../x" becomes "../x", also two.
  // "a/../b" shrinks to the single component "b", which is refused because it differs from the
  // name.
  const fs::path relative = (base / name).lexically_normal().lexically_relative(base);
  // Exactly one component below the folder, and that component is the name.
  const bool oneComponent = std::distance(relative.begin(), relative.end()) == 1;
  return oneComponent && relative != "." && relative != ".." && relative == fs::path(name);
}

std::string worldFolderPath(const std::string& savesFolder, const std::string& name) {
  if (!isValidWorldName(name) || !staysUnderFolder(savesFolder, name)) return {};
  return savesFolder + "/" + name + "/";
}

bool createWorldFolder(const std::string& savesFolder, const std::string& name) {
  const std::string problem = worldNameProblem(name);
  if (!problem.empty()) {
    GRELK_ERROR("Refusing the world name \"" << name << "\": " << problem);
    return false;
  }
  const std::string folder = worldFolderPath(savesFolder, name);
  if (folder.empty()) {
    GRELK_ERROR("Refusing the world name \"" << name << "\": its folder would lie outside "
                                             << savesFolder);
    return false;
  }
  std::error_code error;
  // A folder that already exists gives no error, so the result is ignored and is_directory
  // decides.
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder, error)) {
    GRELK_ERROR("Could not create the world folder " << folder << ": " << error.message());
    return false;
  }
  return true;
}

}  // namespace grelk
