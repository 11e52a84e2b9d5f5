#pragma once
// Where the physics world's debug lines go. The physics side only knows this
// interface; the Graphics container implements it (draw3DLine) and installs
// itself with setDebugLineSink when its device exists. The drawer looks the
// sink up for every line, so replacing it redirects later lines at once.
#include <memory>

#include "framework/math/GrelkVector.h"

namespace grelk {

// Colour channels in 0..1.
struct LineColour {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  float alpha = 1.0f;
};

class DebugLineSink {
 public:
  virtual ~DebugLineSink() = default;
  // Draws one segment in world coordinates (w unused).
  virtual void draw3DLine(const framework::Vector4d& start, const framework::Vector4d& end,
                          const LineColour& colour) = 0;
};

// An empty sink switches debug lines off. Safe from any thread.
void setDebugLineSink(std::shared_ptr<DebugLineSink> sink);
std::shared_ptr<DebugLineSink> getDebugLineSink();

}  // namespace grelk
