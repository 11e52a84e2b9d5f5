/*
 * Copies the source into the result with ok set and leaves log empty.
 */
#include "framework/rendering/ShaderOptimiser.h"

namespace framework::irrlicht {

OptimisedShader optimiseShader(const std::string& source, bool /*isVertex*/) {
  OptimisedShader result;
  result.ok = true;
  result.output = source;
  return result;
}

}  // namespace framework::irrlicht
