// The folders whose code the domain and the screen share stay free of the
// widget toolkit: the messages (a hint sent by the player's hints and shown
// by the windows) and the text table (read by the items and the hints). A
// toolkit include there, direct or through one of the project's headers,
// makes every sender and every headless test link the toolkit and puts its
// string type into code that never draws a widget; the screen (game/gui)
// turns texts into the toolkit's strings where it shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/SourceTree.h"
#include "support/TempFolder.h"

namespace toolkit_free_folders_test {

namespace fs = std::filesystem;

// The folders, from the project's root, that include nothing of the toolkit.
const std::vector<std::string> kToolkitFreeFolders = {"game/messages", "game/texts"};

// The start of the toolkit's header paths.
const std::string kToolkitHeaders = "CEGUI/";

// The headers a text includes, in order.
std::vector<std::string> includesOf(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (auto header = testsupport::includedHeader(line)) found.push_back(std::move(*header));
  }
  return found;
}

bool isToolkitHeader(const std::string& header) { return header.compare(0, kToolkitHeaders.size(), kToolkitHeaders) == 0; }

// The project's own header, if the include names one ("framework/..." or
// "game/..." under the root).
bool isProjectHeader(const fs::path& root, const std::string& header) {
  return (header.rfind("framework/", 0) == 0 || header.rfind("game/", 0) == 0) && fs::is_regular_file(root / header);
}

// Every toolkit header the file reaches, directly or through the project's
// headers, each with the first way to it found ("a.h -> b.h -> CEGUI/x.h").
std::vector<std::string> toolkitWays(const fs::path& root, const std::string& file) {
  std::vector<std::string> ways;
  std::set<std::string> seen = {file};
  std::set<std::string> reported;
  // Depth first, each entry with the way that led to it.
  std::vector<std::pair<std::string, std::string>> pending = {{file, file}};
  while (!pending.empty()) {
    const auto [at, way] = pending.back();
    pending.pop_back();
    const std::vector<std::string> included = includesOf(testsupport::readSourceText(root / at));
    // Reversed, so that the first include is looked at first.
    for (auto header = included.rbegin(); header != included.rend(); ++header) {
      if (isToolkitHeader(*header)) {
        if (reported.insert(*header).second) ways.push_back(way + " -> " + *header);
      } else if (isProjectHeader(root, *header) && seen.insert(*header).second) {
        pending.emplace_back(*header, way + " -> " + *header);
      }
    }
  }
  return ways;
}

std::vector<std::string> toolkitWaysUnder(const fs::path& root, const std::vector<std::string>& folders) {
  std::vector<std::string> ways;
  for (const std::string& folder : folders) {
    for (const fs::path& file : testsupport::sourceFilesUnder(root / folder)) {
      for (const std::string& way : toolkitWays(root, file.lexically_relative(root).generic_string()))
        ways.push_back(way);
    }
  }
  return ways;
}

struct ScanCase {
  std::string name;
  std::map<std::string, std::string> files;  // path from the root -> text
  std::vector<std::string> ways;
};

TEST(ToolkitFreeFolders, AToolkitIncludeIsFoundHoweverItIsReached) {
  const std::vector<ScanCase> cases = {
      {"directly", {{"game/messages/Hint.h", "#pragma once\n#include <CEGUI/String.h>\n"}},
       {"game/messages/Hint.h -> CEGUI/String.h"}},
      {"in quotes, indented", {{"game/messages/Hint.h", "  #  include \"CEGUI/CEGUI.h\"\n"}},
       {"game/messages/Hint.h -> CEGUI/CEGUI.h"}},
      {"through the project's headers",
       {{"game/messages/Hint.h", "#include <string>\n#include \"framework/Text.h\"\n"},
        {"framework/Text.h", "#include \"game/gui/Strings.h\"\n"},
        {"game/gui/Strings.h", "#include <CEGUI/String.h>\n"}},
       {"game/messages/Hint.h -> framework/Text.h -> game/gui/Strings.h -> CEGUI/String.h"}},
      {"a commented include and other libraries are none",
       {{"game/texts/Table.cpp", "// #include <CEGUI/String.h>\n#include <string>\n#include <irrlicht.h>\n"}},
       {}},
      {"headers that include each other end",
       {{"game/texts/A.h", "#include \"game/texts/B.h\"\n"}, {"game/texts/B.h", "#include \"game/texts/A.h\"\n"}},
       {}},
      {"a folder outside the list is not looked at",
       {{"game/gui/Window.h", "#include <CEGUI/Window.h>\n"}, {"game/texts/Texts.h", "#pragma once\n"}},
       {}},
  };
  for (const ScanCase& scan : cases) {
    const testsupport::TempFolder root("toolkit-free");
    for (const auto& [path, text] : scan.files) {
      fs::create_directories(fs::path(root / path).parent_path());
      std::ofstream(root / path) << text;
    }
    EXPECT_EQ(toolkitWaysUnder(root.path(), kToolkitFreeFolders), scan.ways) << scan.name;
  }
}

TEST(ToolkitFreeFolders, TheMessagesAndTheTextTableIncludeNothingOfTheToolkit) {
  const fs::path root = testsupport::sourceRoot();
  // The folders are there to be read.
  for (const std::string& folder : kToolkitFreeFolders)
    ASSERT_FALSE(testsupport::sourceFilesUnder(root / folder).empty()) << folder;

  std::string shown;
  for (const std::string& way : toolkitWaysUnder(root, kToolkitFreeFolders)) shown += "  " + way + "\n";
  EXPECT_TRUE(shown.empty()) << "these folders carry texts as UTF-8 (std::string) and leave the toolkit's strings "
                                "to game/gui:\n"
                             << shown;
}

}  // namespace toolkit_free_folders_test
