#pragma once
// The GLSL optimiser step. This build has no optimiser library: the pass
// keeps the source as it is and always succeeds, so the "_opt" copy the
// shader factory writes is the source unchanged.
#include <string>

namespace framework::irrlicht {

struct OptimisedShader {
  bool ok = false;
  std::string output;
  std::string log;
};

OptimisedShader optimiseShader(const std::string& source, bool isVertex);

}  // namespace framework::irrlicht
