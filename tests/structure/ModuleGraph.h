#pragma once
// The game's modules and their declared dependencies, read from the CMake
// files that declare them (tarvok_module), the same declarations configuring
// checks every include against; and the search for a way from one part of
// the game to another through those dependencies.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/SourceTree.h"

namespace structuretest {

struct Module {
  std::vector<std::string> folders;
  std::vector<std::string> depends;
};
using Modules = std::map<std::string, Module>;

inline bool isAtOrBelow(const std::string& folder, const std::vector<std::string>& roots) {
  return std::any_of(roots.begin(), roots.end(), [&folder](const std::string& root) {
    return folder == root || folder.compare(0, root.size() + 1, root + "/") == 0;
  });
}

// The module owns one of the folders, or a folder below one.
inline bool ownsAFolderOf(const Module& module, const std::vector<std::string>& roots) {
  return std::any_of(module.folders.begin(), module.folders.end(),
                     [&roots](const std::string& folder) { return isAtOrBelow(folder, roots); });
}

// The tarvok_module declarations of a CMake text: comments dropped, each
// call's words split on blanks, the words after FOLDERS and after DEPENDS
// kept until the next keyword.
inline Modules declaredModules(const std::string& text) {
  std::string code;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) code += line.substr(0, line.find('#')) + "\n";

  Modules modules;
  const std::string call = "tarvok_module(";
  for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at)) {
    const bool wordStart = at == 0 || !(std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_');
    at += call.size();
    if (!wordStart) continue;
    const std::size_t end = code.find(')', at);
    std::istringstream words(code.substr(at, end == std::string::npos ? std::string::npos : end - at));
    std::string name;
    words >> name;
    Module& module = modules[name];
    std::vector<std::string>* into = nullptr;
    for (std::string word; words >> word;) {
      if (word == "FOLDERS") into = &module.folders;
      else if (word == "DEPENDS") into = &module.depends;
      else if (word == "LIBS" || word == "PRIVATE_LIBS" || word == "EXCLUDE" || word == "NO_PCH") into = nullptr;
      else if (into) into->push_back(word);
    }
  }
  return modules;
}

// The modules the framework and the game declare; empty when a file cannot
// be read.
inline Modules declaredModulesOfTheProject() {
  Modules modules;
  for (const char* file : {"framework/CMakeLists.txt", "game/CMakeLists.txt"}) {
    const std::string text = testsupport::readSourceText(testsupport::sourceRoot() / file);
    if (text.empty()) return {};
    for (auto& [name, module] : declaredModules(text)) modules[name] = module;
  }
  return modules;
}

// Every module the rule covers that reaches a module owning one of the
// forbidden folders, with the way it goes ("a -> b -> c"): the first way
// found, by the order of the declarations.
inline std::vector<std::string> arrowsInto(const Modules& modules, const std::function<bool(const Module&)>& covered,
                                           const std::vector<std::string>& forbidden) {
  std::vector<std::string> found;
  for (const auto& [name, module] : modules) {
    if (!covered(module)) continue;
    // Depth first over the dependencies, keeping the way back.
    std::map<std::string, std::string> cameFrom = {{name, ""}};
    std::vector<std::string> pending = {name};
    std::string reached;
    while (!pending.empty() && reached.empty()) {
      const std::string at = pending.back();
      pending.pop_back();
      const auto declared = modules.find(at);
      if (declared == modules.end()) continue;  // a library or a module of another file
      for (const std::string& next : declared->second.depends) {
        if (cameFrom.count(next) != 0) continue;
        cameFrom[next] = at;
        const auto nextModule = modules.find(next);
        if (nextModule != modules.end() && ownsAFolderOf(nextModule->second, forbidden)) {
          reached = next;
          break;
        }
        pending.push_back(next);
      }
    }
    if (reached.empty()) continue;
    std::vector<std::string> way;
    for (std::string step = reached; !step.empty(); step = cameFrom[step]) way.push_back(step);
    std::string shown;
    for (auto step = way.rbegin(); step != way.rend(); ++step) shown += (shown.empty() ? "" : " -> ") + *step;
    found.push_back(shown);
  }
  return found;
}

}  // namespace structuretest
