#include "game/app/GameMenus.h"

#include "framework/Gamestate.h"
#include "game/app/GameHudReader.h"
#include "game/app/Settings.h"
#include "game/gui/GUI.h"
#include "game/gui/inventory/InventoryWindows.h"

namespace grelk {

void OptionsMenuSettings::reload() {
  if (m_Options) m_Options->loadSettings();
}

bool OptionsMenuSettings::isFeedbackAllowed() const { return m_Options ? m_Options->getDeveloperFeedback() : true; }

void OptionsMenuSettings::setFeedbackAllowed(bool allowed) {
  if (m_Options) m_Options->setDeveloperFeedback(allowed);
}

bool OptionsMenuSettings::save() { return m_Options && m_Options->saveSettings(); }

void installGameMenus(WorldParts& parts) {
  parts.makeGui = [](const std::shared_ptr<framework::Worker>& worker,
                     const std::shared_ptr<framework::irrlicht::IrrUtils>& utils) {
    auto gui = std::make_shared<GUI>(utils, worker);
    Gamestate& state = Gamestate::get();
    gui->setProcessing(state.getProcessing());
    gui->setSettings(std::make_shared<OptionsMenuSettings>(state.getOptions()));
    gui->setHudReader(std::make_shared<GameHudReader>());
    if (const auto options = state.getOptions()) gui->setVideoCapture(options->isVideoCapture());
    gui::addInventoryWindows(*gui);
    return gui;
  };
}

}  // namespace grelk
