/*
 * Filters a program text line by line: ppShader keeps a stack of open blocks, leaves out directive
 * lines and the lines of inactive blocks, and passes the others through replaceDefines. Both look
 * names up in m_Defines, so defines must be set before the call.
 */
#include "framework/rendering/ShaderPreprocessor.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace framework::irrlicht {
namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

void ShaderPreprocessor::addShaderDefine(const std::string& name, const std::string& value) {
  m_Defines[name] = value;
}

void ShaderPreprocessor::removeShaderDefine(const std::string& name) { m_Defines.erase(name); }

std::string ShaderPreprocessor::replaceDefines(const std::string& line) const {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    // Words are taken whole: with FOO defined as 1, "FOO+FOOD" becomes "1+FOOD". A value put in is
    // not scanned again, so it cannot expand further.
    if (isWordChar(line[i]) && (i == 0 || !isWordChar(line[i - 1]))) {
      std::size_t end = i;
      while (end < line.size() && isWordChar(line[end])) ++end;
      const std::string word = line.substr(i, end - i);
      const auto found = m_Defines.find(word);
      out += found != m_Defines.end() ? found->second : word;
      i = end;
    } else {
      out += line[i++];
    }
  }
  return out;
}

std::string ShaderPreprocessor::ppShader(const std::string& text) const {
  // Each open block remembers whether its lines are kept and whether the
  // block around it keeps anything at all.
  struct Block {
    bool parentActive;
    bool condition;
    bool inElse;
  };
  std::vector<Block> blocks;
  auto active = [&blocks] {
    if (blocks.empty()) return true;
    const Block& b = blocks.back();
    // Inside a dropped block parentActive is false, so a nested block loses both its halves even
    // when its own name is defined.
    return b.parentActive && (b.inElse ? !b.condition : b.condition);
  };
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    const std::string t = trim(line);
    if (t.rfind("##ifdef", 0) == 0) {
      const bool parent = active();
      blocks.push_back({parent, isDefined(trim(t.substr(7))), false});
    } else if (t == "##else") {
      // Without an open block, "##else" and "##endif" change nothing and are still left out of the
      // output.
      if (!blocks.empty()) blocks.back().inElse = true;
    } else if (t == "##endif") {
      if (!blocks.empty()) blocks.pop_back();
    } else if (active()) {
      out += replaceDefines(line);
      out += '\n';
    }
  }
  return out;
}

}  // namespace framework::irrlicht
