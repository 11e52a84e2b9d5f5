#pragma once
// The window's mouse cursor as the rest of the game sees it. Graphics owns
// the engine's cursor and hands out only this, so that no engine pointer
// leaves the graphics folder and a device made again (a new video mode)
// never leaves a caller holding the old device's cursor. Render thread only.
namespace grelk {

struct CursorPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CursorPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const CursorPoint& other) const { return !(*this == other); }
};

class WindowCursor {
 public:
  virtual ~WindowCursor() = default;
  // Window pixels; (0, 0) without a window.
  virtual CursorPoint position() const = 0;
  virtual void moveTo(int x, int y) = 0;
  // To the middle of the window (where mouse look keeps it).
  virtual void moveToCentre() = 0;
  virtual void setVisible(bool visible) = 0;
};

}  // namespace grelk
