#pragma once
// The display switches some keys flip: the alternate view, the debug text,
// the shadow and glow effects, and a screenshot of the next frame. The key
// bindings reach them through this seam so that they work (and can be
// checked) without a window; the game's own switches are the Graphics'.
#include <memory>

namespace grelk {

class Graphics;

class DisplaySwitches {
 public:
  virtual ~DisplaySwitches() = default;
  virtual void toggleAlternateView() = 0;
  virtual void toggleDebugText() = 0;
  virtual void toggleEffects() = 0;
  virtual void takeScreenshot() = 0;
};

// The switches of a Graphics, held weakly: once it is gone, keys flip nothing.
class GraphicsDisplaySwitches : public DisplaySwitches {
 public:
  explicit GraphicsDisplaySwitches(std::weak_ptr<Graphics> graphics) : m_Graphics(std::move(graphics)) {}

  void toggleAlternateView() override;
  void toggleDebugText() override;
  void toggleEffects() override;
  void takeScreenshot() override;

 private:
  std::weak_ptr<Graphics> m_Graphics;
};

}  // namespace grelk
