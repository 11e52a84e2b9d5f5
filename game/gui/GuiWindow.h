#pragma once
// The base of every menu and of the in-game inventory window: an entity of
// the Processing (excluded, so clearing the world between games leaves it)
// that owns one root widget, under which its subclass builds its widgets,
// and one input mapper that turns keys and pad input into messages while
// the window is shown.
//
// Life: constructed (root widget made, nothing attached) -> the GUI gives it
// the GUI worker -> the Processing takes it in; its init hook makes the
// default input mapper, runs build() on the GUI worker and waits, then
// mutes the mapper -> show()/hide(), only ever called by the GUI -> released
// with the GUI.
//
// Threads: every toolkit call runs on the GUI worker (the render thread).
// show() and hide() run their toolkit steps there, at once when called on
// it and waiting for it otherwise; setTextOnGuiWorker and
// setProgressOnGuiWorker only queue. The widget-making operations and the
// property setters are for build() and other code already on the GUI worker.
// update() runs on "ProcessingWorker".
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Entity.h"
#include "framework/Worker.h"

namespace CEGUI {
class Image;
class ProgressBar;
class Window;
class WindowManager;
}  // namespace CEGUI

namespace framework::input {
class InputMapper;
}

namespace grelk::gui {

class GuiWindow : public framework::Entity {
 public:
  // x and y in pixels, then two values that are always 0 (the payload of
  // SetMouseCursorPositionMessage).
  struct CursorPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t third = 0;
    std::int32_t fourth = 0;
  };

  // Call on the GUI worker: the root widget is made here.
  explicit GuiWindow(std::int32_t windowType);
  ~GuiWindow() override;

  // Runs the mapper's per-frame step while the window is shown, then onFrame.
  void update() override;

  // The init hook (see the top of the file); runs once, when the Processing
  // initialises the window. It hides Entity::init on purpose: that one
  // drives the entity's stages, this one is the window's own set-up.
  virtual void init();
  // Shown: the root becomes the toolkit's displayed root, the cursor goes
  // back where it was when the window was last hidden, the mapper listens.
  void show();
  // Hidden: the mapper is muted, the cursor's place kept, the root hidden.
  void hide();
  // What the last show or hide left (read from any thread).
  bool isVisible() const { return m_Visible.load(); }

  CEGUI::Window* getRootWindow() const { return m_RootWindow; }
  std::int32_t getWindowType() const { return m_WindowType; }
  std::shared_ptr<framework::Worker> getWorker() const;
  void setWorker(std::shared_ptr<framework::Worker> worker);
  std::shared_ptr<framework::input::InputMapper> getInputMapper() const;
  CursorPosition getCursorPosition() const;

  // GUI worker: the root widget and everything under it go (the GUI's
  // release); show and hide do nothing afterwards.
  void destroyRootWindow();
  // GUI worker: the root widget becomes the root of the default context.
  void setAsRootWindow();
  // Any thread: queued on the GUI worker (the window kept alive until then).
  void setTextOnGuiWorker(CEGUI::Window* widget, std::string text);
  void setProgressOnGuiWorker(CEGUI::ProgressBar* bar, float value);
  // Any thread: the call runs on the GUI worker while the window lives;
  // invoke runs it at once when already there, post always queues it
  // behind the worker's current work.
  void invokeOnGuiWorker(std::function<void()> call);
  void postToGuiWorker(std::function<void()> call);

  // ---- widget making (GUI worker): no name, no parent; the caller adds it.
  CEGUI::Window* createDefaultWindow();
  CEGUI::Window* createButton();
  // Skinned or "Vanilla/StaticText"; every static text starts top-aligned.
  CEGUI::Window* createStaticText(bool skinned = true);
  CEGUI::Window* createStaticImage();
  // A static image showing the file, registered as an image first if needed.
  CEGUI::Window* createImage(const std::string& file);
  CEGUI::Window* createEditbox();
  CEGUI::Window* createMultiLineEditbox();
  CEGUI::Window* createListbox();
  CEGUI::Window* createCombobox();
  CEGUI::Window* createFrameWindow();
  CEGUI::Window* createProgressBar();
  CEGUI::Window* createSimplePanel();
  CEGUI::Window* createSerpentPanel();
  // The layout from the default layout group, added under the root widget.
  CEGUI::Window* loadLayout(const std::string& file);
  const CEGUI::Image* getImage(const std::string& name);
  const CEGUI::Image* getSelectionBrush();
  // Registers the file as an image named after it, unless one exists.
  void ensureImage(const std::string& file);

  // ---- property setters (GUI worker)
  static void setNoBackground(CEGUI::Window* widget);
  static void setNoFrame(CEGUI::Window* widget);
  static void setHorzCentred(CEGUI::Window* widget);
  static void setVertCentred(CEGUI::Window* widget);
  static void setCentred(CEGUI::Window* widget);
  static void setWordWrapLeft(CEGUI::Window* widget);
  static void setWordWrapCentred(CEGUI::Window* widget);

 protected:
  // GUI worker, at the end of show and hide. The base sets the mouse mode
  // (message 222): cursor shown and no mouse look on show, the reverse on
  // hide. An override decides the mouse mode itself.
  virtual void onShow();
  virtual void onHide();
  // GUI worker, once: the subclass builds its widgets under the root.
  virtual void build() = 0;
  // ProcessingWorker, every frame.
  virtual void onFrame() {}

  // A mapper of the subclass's own in place of the default one (in build or
  // a later init hook).
  void setInputMapper(std::shared_ptr<framework::input::InputMapper> mapper);
  // Through the window's Processing (nothing when it has none).
  void sendToGame(const framework::messages::Message_base& message);
  // Runs the call on the GUI worker and waits for it (at once when already
  // there). False when there is no running worker or the wait was refused.
  bool runOnGuiAndWait(const framework::Worker::Call& call);
  CEGUI::Window* createSkinned(const std::string& suffix);

 private:
  void showOnGui();
  void hideOnGui();

  const std::int32_t m_WindowType;
  CEGUI::WindowManager* m_WindowManager;
  CEGUI::Window* m_RootWindow;
  CursorPosition m_CursorPosition;  // GUI worker only
  std::atomic<bool> m_Visible{false};
  mutable std::mutex m_Lock;  // guards the two handles below
  std::shared_ptr<framework::input::InputMapper> m_InputMapper;
  std::shared_ptr<framework::Worker> m_Worker;
};

}  // namespace grelk::gui
