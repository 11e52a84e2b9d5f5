#pragma once
// What the Graphics container needs of the rest of the game, in one place:
// the message service, the player, the world folder, the game's flags and
// counters, and the makers of the parts that later subsystems supply (window
// input, menus, the model table). The World implements it over the game
// state; tests implement it with fakes. Every method may be called from the
// render thread; the defaults describe a game with nothing running.
#include <functional>
#include <memory>
#include <string>

#include "framework/math/GrelkVector.h"
#include "framework/rendering/IrrlichtInclude.h"
#include "game/graphics/WindowCursor.h"

namespace framework {
class Entity;
class Processing;
class Worker;
namespace irrlicht {
class IrrUtils;
}
}  // namespace framework

namespace grelk {

// What the window input does for Graphics. The default keeps the window's
// cursor and moves it; the event receiver of the input subsystem adds keys,
// mouse look and the menus' input. Graphics hands over its own cursor
// (WindowCursor.h), never the engine's.
class GraphicsInput : public irr::IEventReceiver {
 public:
  ~GraphicsInput() override = default;
  bool OnEvent(const irr::SEvent& /*event*/) override { return false; }

  virtual void setCursor(std::shared_ptr<WindowCursor> cursor) { m_Cursor = std::move(cursor); }
  const std::shared_ptr<WindowCursor>& getCursor() const { return m_Cursor; }
  // Once per frame while the window is active.
  virtual void sendHeldKeys() {}
  virtual void updateMouseLook() {}
  // Once per frame while the window is not active (it lost the focus or is
  // minimised): the keys' releases no longer reach the input.
  virtual void windowInactive() {}
  // Moves the cursor by whole pixels from where it is.
  virtual void moveCursorBy(int dx, int dy) {
    if (!m_Cursor) return;
    const CursorPoint at = m_Cursor->position();
    m_Cursor->moveTo(at.x + dx, at.y + dy);
  }
  // Stops the input's own worker ("Keys"), if it has one.
  virtual void stopWorker() {}
  // Whoever sees each window event before the game (the menus' toolkit).
  using WidgetInput = std::function<void(const irr::SEvent&)>;
  virtual void setWidgetInput(WidgetInput /*input*/) {}
  // Who holds the keyboard besides the game, asked at every key press on
  // the render thread. A text box with the focus takes every key (a letter
  // typed into a name is text, not a command); a menu outside play takes
  // every key but Escape from the game's bindings, while its own keys still
  // reach it as KeyMessages.
  enum class KeyboardHolder { Game, Menu, TextBox };
  using KeyboardQuery = std::function<KeyboardHolder()>;
  virtual void setKeyboardQuery(KeyboardQuery /*query*/) {}
  // Mouse look: the cursor goes back to the window's centre every frame and
  // its offset turns the player (the menus switch it off).
  virtual void setMouseLook(bool /*on*/) {}

 private:
  std::shared_ptr<WindowCursor> m_Cursor;
};

// What the menus do for Graphics.
class GraphicsGui {
 public:
  virtual ~GraphicsGui() = default;
  virtual void setDevice(irr::IrrlichtDevice* device) = 0;
  virtual void createWindows() = 0;
  // Hides every window, then opens the start menu.
  virtual void hideAllWindows() = 0;
  // Hides every window and opens none. Any thread: the menus run it on the
  // render thread behind the window commands that came before it.
  virtual void hideVisibleWindows() {}
  // Draws the menus over the frame (render thread).
  virtual void render() = 0;
  // The window input feeds the menus and takes their mouse mode.
  virtual void attachInput(const std::shared_ptr<GraphicsInput>& /*input*/) {}
  // Render thread, before the device goes: the menus let go of the toolkit.
  virtual void release() {}
};

struct PhysicsCounts {
  int bodies = 0;
  int dynamicBodies = 0;
  double farthestDynamicBody = 0.0;
};

class GraphicsEnvironment {
 public:
  using Vector = framework::GrelkVector<4, double, 0>;
  virtual ~GraphicsEnvironment() = default;

  virtual std::shared_ptr<framework::Processing> getProcessing() = 0;

  // The window device: the game opens an OpenGL window; tests choose the
  // null driver.
  virtual irr::video::E_DRIVER_TYPE getDriverType() { return irr::video::EDT_OPENGL; }
  virtual irr::core::dimension2du getWindowSize() { return irr::core::dimension2du(1200, 800); }

  virtual std::shared_ptr<framework::Entity> getPlayer() { return nullptr; }
  // The player's camera, which the alternate view makes active again.
  virtual irr::scene::ICameraSceneNode* getPlayerCamera() { return nullptr; }
  // The current world folder followed by the file name.
  virtual std::string getWorldFilePath(const std::string& fileName) { return fileName; }
  virtual bool isGameRunning() { return false; }
  virtual bool isNoSkybox() { return false; }
  virtual bool isVideoCapture() { return false; }
  virtual bool isPhysicsDebugDrawing() { return false; }
  virtual void drawPhysicsDebug() {}
  virtual PhysicsCounts getPhysicsCounts(const Vector& /*from*/) { return {}; }
  virtual double getPhysicsTime() { return 0.0; }
  virtual int getChunkUpdateCount() { return 0; }
  // Seconds the last World tick took.
  virtual double getLastTickSeconds() { return 0.0; }
  virtual void setGraphicsFrameTime(double /*milliseconds*/) {}
  virtual void setFogEnabled(bool /*on*/) {}

  // Makers of the later subsystems' parts. Empty results leave Graphics
  // with the default input and no menus.
  virtual std::shared_ptr<GraphicsInput> makeInput() { return std::make_shared<GraphicsInput>(); }
  virtual std::shared_ptr<GraphicsGui> makeGui(const std::shared_ptr<framework::Worker>& /*worker*/,
                                               const std::shared_ptr<framework::irrlicht::IrrUtils>& /*utils*/) {
    return nullptr;
  }
  // Keeps the menus where the rest of the game finds them.
  virtual void setGui(const std::shared_ptr<GraphicsGui>& /*gui*/) {}
};

}  // namespace grelk
