#pragma once
// A small text preprocessor for the effect handler's program texts: keeps or
// drops the lines between "##ifdef NAME", "##else" and "##endif" by whether
// NAME is defined (blocks nest), and replaces every defined name that stands
// as a whole word by its value.
#include <map>
#include <string>

namespace framework::irrlicht {

class ShaderPreprocessor {
 public:
  void addShaderDefine(const std::string& name, const std::string& value = "");
  void removeShaderDefine(const std::string& name);
  bool isDefined(const std::string& name) const { return m_Defines.count(name) != 0; }

  std::string ppShader(const std::string& text) const;

 private:
  std::string replaceDefines(const std::string& line) const;

  std::map<std::string, std::string> m_Defines;
};

}  // namespace framework::irrlicht
