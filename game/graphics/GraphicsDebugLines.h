#pragma once
// Physics debug lines drawn by the Graphics container that the game state
// holds at the moment of each line, so that a Graphics made later (or none
// at all) needs no new wiring.
#include "game/physics/DebugLineSink.h"

namespace grelk {

class GraphicsDebugLines : public DebugLineSink {
 public:
  void draw3DLine(const framework::Vector4d& start, const framework::Vector4d& end,
                  const LineColour& colour) override;
};

}  // namespace grelk
