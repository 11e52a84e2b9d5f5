#pragma once
// The player's hint host. When a new game begins (the story screen's
// Continue, StoryContinuedMessage on the Processing) it adds the eight
// tutorial hints to the player, once, and makes the red experience text
// over the HUD (ExperienceTextWindow), which then shows every gain or spend
// of experience (AddExperienceMessage on the player) for about two seconds.
// A loaded game never hears Continue: no hints, no experience text.
//
// Data flow: Continue (any thread) -> hints added, window made on the GUI
// thread; AddExperienceMessage (any thread) -> the line queued to the GUI
// thread; every entity frame while a text is pending or visible -> one
// refresh queued to the GUI thread, which attaches or removes the window.
//
// The GUI context is the one handed to the constructor, else the process's
// (gui::getGuiContext) when Continue arrives; without one the hints still
// come and experience gains show nothing. Every queued call holds the
// window weakly; stopping the component (the player removed or replaced)
// detaches and destroys the window on the GUI thread.
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "game/gui/GuiContext.h"

namespace grelk {

class ExperienceTextWindow;

class HelpTextComponent : public framework::component::AI {
 public:
  explicit HelpTextComponent(const std::shared_ptr<framework::Entity>& owner,
                             std::shared_ptr<gui::GuiContext> gui = nullptr);
  ~HelpTextComponent() override;

  void init() override;
  void update() override;
  void stop() override;

  bool hintsAdded() const;
  // The experience text, once a new game has made it (for the GUI thread's
  // eyes: its window is the toolkit's).
  std::shared_ptr<ExperienceTextWindow> getExperienceText() const;

 private:
  void addHints(const framework::messages::StoryContinuedMessage& message);
  void onSetExperience(const framework::messages::AddExperienceMessage& message);
  struct WindowOnGui {
    std::shared_ptr<ExperienceTextWindow> window;
    std::shared_ptr<framework::Worker> worker;
  };
  // The window and the GUI thread, once both exist.
  WindowOnGui windowOnGui() const;
  // Queues the window's destruction on the GUI thread, once.
  void releaseWindow();

  // Guards the handles below; never held while a message is sent or a
  // call is queued.
  mutable std::mutex m_Lock;
  std::shared_ptr<gui::GuiContext> m_Gui;
  bool m_HintsAdded = false;
  std::shared_ptr<ExperienceTextWindow> m_Window;
};

}  // namespace grelk
