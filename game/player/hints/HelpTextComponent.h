#pragma once
// The player's hint host. When a new game begins (the story screen's
// Continue, StoryContinuedMessage on the Processing) it adds the eight
// tutorial hints to the player, once, and makes the red experience text
// over the HUD (an ExperienceDisplay, which the screen side makes), which
// then shows every gain or spend of experience (AddExperienceMessage on the
// player) for about two seconds.
// A loaded game never hears Continue: no hints, no experience text.
//
// Data flow: Continue (any thread) -> hints added, the display made;
// AddExperienceMessage (any thread) -> the display shows the points; every
// entity frame -> the display refreshes (its window work is queued to the
// GUI thread).
//
// The display is made by the maker handed to the constructor, else by the
// process's (makeExperienceDisplay, plugged in by the program entry) when
// Continue arrives; without one the hints still come and experience gains
// show nothing. Stopping the component (the player removed or replaced)
// releases the display, which takes its window away on the GUI thread.
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "game/player/hints/ExperienceDisplay.h"

namespace grelk {

class HelpTextComponent : public framework::component::AI {
 public:
  // An empty maker: the process's (makeExperienceDisplay) at Continue.
  explicit HelpTextComponent(const std::shared_ptr<framework::Entity>& owner,
                             ExperienceDisplayMaker makeDisplay = ExperienceDisplayMaker());
  ~HelpTextComponent() override;

  void init() override;
  void update() override;
  void stop() override;

  bool hintsAdded() const;
  // The experience display, once a new game has made it.
  std::shared_ptr<ExperienceDisplay> getExperienceDisplay() const;

 private:
  void addHints(const framework::messages::StoryContinuedMessage& message);
  void onSetExperience(const framework::messages::AddExperienceMessage& message);
  std::shared_ptr<ExperienceDisplay> display() const;
  // Releases the display, once.
  void releaseDisplay();

  const ExperienceDisplayMaker m_MakeDisplay;
  // Guards the flag and the display; never held while a message is sent or
  // the display is shown, refreshed or released.
  mutable std::mutex m_Lock;
  bool m_HintsAdded = false;
  std::shared_ptr<ExperienceDisplay> m_Display;
};

}  // namespace grelk
