#pragma once
// The game's menus as start-up puts them together: the GUI (game/gui) made
// by Graphics on the render thread, given the World's message service and
// the player's settings ("settings.cfg" through grelk::Options).
#include <memory>
#include <utility>

#include "game/app/WorldParts.h"
#include "game/gui/MenuSettings.h"

namespace grelk {

class Options;

// The menus' view of the settings object.
class OptionsMenuSettings : public gui::MenuSettings {
 public:
  explicit OptionsMenuSettings(std::shared_ptr<Options> options) : m_Options(std::move(options)) {}
  void reload() override;
  bool isFeedbackAllowed() const override;
  void setFeedbackAllowed(bool allowed) override;
  bool save() override;

 private:
  std::shared_ptr<Options> m_Options;
};

// Fills in the World's maker of the menus.
void installGameMenus(WorldParts& parts);

}  // namespace grelk
