#pragma once
// Physics debug lines drawn by a Graphics container: the one it was made
// for, held weakly (lines after it is gone are dropped). Made without one,
// it draws with whichever Graphics the game state holds at each line.
#include <memory>

#include "game/physics/DebugLineSink.h"

namespace grelk {

class Graphics;

class GraphicsDebugLines : public DebugLineSink {
 public:
  GraphicsDebugLines() = default;
  explicit GraphicsDebugLines(std::weak_ptr<Graphics> graphics);

  void draw3DLine(const framework::Vector4d& start, const framework::Vector4d& end,
                  const LineColour& colour) override;

 private:
  const bool m_Given = false;
  const std::weak_ptr<Graphics> m_Graphics;
};

}  // namespace grelk
