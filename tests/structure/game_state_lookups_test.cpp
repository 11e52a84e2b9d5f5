// The folders of the creatures, the missions and the network are handed
// what they use; none of them looks the game state up. A look-up there hides
// a dependency from the code that puts the game together, ties the folder to
// one running game (a host, a client and a test world could not live side by
// side) and lets the code reach around the module order. The composition
// root (game/app) is where the game state's handles are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/SourceTree.h"
#include "support/TempFolder.h"

namespace {

// The folders that must not look the game state up, from the project's
// root; a folder that does not exist yet has nothing to check.
const std::vector<std::string> kHandedFolders = {"game/creatures", "game/missions", "game/network"};

// The headers through which the game state is reached.
const std::vector<std::string> kLookupHeaders = {"framework/Gamestate.h", "game/player/CurrentPlayer.h"};

// The text with comments, string literals and character literals blanked
// (line breaks kept, so that line numbers stay): what is left is code.
std::string withoutCommentsAndLiterals(std::string text) {
  const auto blank = [&text](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (text[i] != '\n') text[i] = ' ';
    }
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    if (text.compare(at, 2, "//") == 0) {
      end = std::min(text.find('\n', at), text.size());
    } else if (text.compare(at, 2, "/*") == 0) {
      end = std::min(text.find("*/", at + 2), text.size() - 2) + 2;
    } else if (text[at] == '"' || text[at] == '\'') {
      end = at + 1;
      while (end < text.size() && text[end] != text[at] && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
    } else {
      ++at;
      continue;
    }
    blank(at, end);
    at = end;
  }
  return text;
}

bool isLookupName(std::string word) {
  if (word == "currentPlayer") return true;
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  return word.find("gamestate") != std::string::npos;
}

struct Lookup {
  std::size_t line;
  std::string what;
  bool operator==(const Lookup& other) const { return line == other.line && what == other.what; }
};

// The game-state look-ups of a source text: an include of a header that
// reaches the game state, and any name that holds "gamestate" (the game
// state's class, an accessor of it) or the current-player wrapper.
std::vector<Lookup> gameStateLookups(const std::string& text) {
  std::vector<Lookup> found;
  const std::string code = withoutCommentsAndLiterals(text);
  std::size_t line = 1;
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
    const std::string raw = text.substr(lineStart, lineEnd - lineStart);
    if (const auto path = testsupport::includedHeader(raw)) {
      for (const std::string& header : kLookupHeaders) {
        if (*path == header) found.push_back({line, *path});
      }
    } else {
      const std::string codeLine = code.substr(lineStart, lineEnd - lineStart);
      std::size_t at = 0;
      while (at < codeLine.size()) {
        if (!(std::isalnum(static_cast<unsigned char>(codeLine[at])) || codeLine[at] == '_')) {
          ++at;
          continue;
        }
        const std::size_t start = at;
        while (at < codeLine.size() && (std::isalnum(static_cast<unsigned char>(codeLine[at])) || codeLine[at] == '_')) ++at;
        const std::string word = codeLine.substr(start, at - start);
        if (isLookupName(word)) found.push_back({line, word});
      }
    }
    ++line;
    lineStart = lineEnd + 1;
  }
  return found;
}

struct ScanCase {
  std::string name;
  std::string text;
  std::vector<Lookup> lookups;
};

TEST(GameStateLookups, TheScanFindsLookupsInCodeAndNotInCommentsOrTexts) {
  // The names are split between literals so that this file shows none of
  // them to scans of its own kind.
  const std::string state = std::string("Game") + "state";
  const std::vector<ScanCase> cases = {
      {"the instance", "auto p = grelk::" + state + "::get().getPlayer();\n", {{1, state}}},
      {"an accessor named after it", "void f() {\n  auto g = get" + state + "();\n}\n", {{2, "get" + state}}},
      {"the header", "#include \"framework/" + state + ".h\"\nint x;\n", {{1, "framework/" + state + ".h"}}},
      {"the current-player wrapper", "#include \"game/player/CurrentPlayer.h\"\nauto p = current" + std::string("Player();\n"),
       {{1, "game/player/CurrentPlayer.h"}, {2, "currentPlayer"}}},
      {"a comment", "// asks the " + state + " for nothing\n/* nor " + state + "::get() */ int x;\n", {}},
      {"a text", "const char* t = \"" + state + "::get()\"; char c = '\"';\nint y;\n", {}},
      {"handed in", "Creature(std::shared_ptr<World> world) : m_World(world) {}\n", {}},
  };
  for (const ScanCase& scan : cases) {
    EXPECT_EQ(gameStateLookups(scan.text), scan.lookups) << scan.name;
  }
}

std::vector<std::string> lookupsUnder(const std::filesystem::path& root, const std::vector<std::string>& folders) {
  std::vector<std::string> shown;
  for (const std::string& folder : folders) {
    for (const std::filesystem::path& file : testsupport::sourceFilesUnder(root / folder)) {
      for (const Lookup& lookup : gameStateLookups(testsupport::readSourceText(file))) {
        shown.push_back(file.lexically_relative(root).generic_string() + ":" + std::to_string(lookup.line) + ": " +
                        lookup.what);
      }
    }
  }
  return shown;
}

TEST(GameStateLookups, ALookupInAHandedFolderIsFoundWhereverItLies) {
  const testsupport::TempFolder root("lookups");
  std::filesystem::create_directories(root / "game/creatures/grelks");
  std::filesystem::create_directories(root / "game/app");
  std::ofstream(root / "game/creatures/grelks/Grelk.cpp")
      << "void Grelk::update() {\n  auto grid = grelk::" << std::string("Game") << "state::get().getGrid();\n}\n";
  std::ofstream(root / "game/app/GameStart.cpp") << "auto g = grelk::" << std::string("Game") << "state::get();\n";
  EXPECT_EQ(lookupsUnder(root.path(), kHandedFolders),
            std::vector<std::string>{"game/creatures/grelks/Grelk.cpp:2: " + std::string("Game") + "state"})
      << "a look-up in a subfolder of a handed folder must be found, one in the composition root not";
}

TEST(GameStateLookups, NoHandedFolderLooksTheGameStateUp) {
  const std::vector<std::string> lookups = lookupsUnder(testsupport::sourceRoot(), kHandedFolders);
  std::string shown;
  for (const std::string& lookup : lookups) shown += "  " + lookup + "\n";
  EXPECT_TRUE(lookups.empty()) << "hand these folders what they use (the composition root, game/app, reads the "
                                  "game state):\n"
                               << shown;
}

}  // namespace
