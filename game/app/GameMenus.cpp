#include "game/app/GameMenus.h"

#include "framework/Gamestate.h"
#include "framework/SendLog.h"
#include "game/app/GameData.h"
#include "game/app/GameHudReader.h"
#include "game/app/Settings.h"
#include "game/app/WorldFolders.h"
#include "game/gui/GUI.h"
#include "game/gui/inventory/InventoryWindows.h"
#include "game/items/ItemCraftingBook.h"
#include "game/gui/TextTable.h"

namespace grelk {

GameMenuAccess::GameMenuAccess(std::shared_ptr<Options> options, std::shared_ptr<GameData> gameData)
    : m_Options(std::move(options)), m_GameData(std::move(gameData)) {}

std::shared_ptr<GameData> GameMenuAccess::gameData() const {
  return m_GameData ? m_GameData : Gamestate::get().getGameData();
}

GameMenuAccess::~GameMenuAccess() = default;

std::string GameMenuAccess::findFreeWorldName() const {
  const std::shared_ptr<GameData> data = gameData();
  return data ? data->findFreeWorldName() : std::string();
}

std::vector<gui::WorldEntry> GameMenuAccess::listWorlds() const {
  std::vector<gui::WorldEntry> worlds;
  if (const std::shared_ptr<GameData> data = gameData()) {
    for (const WorldListEntry& entry : data->listWorlds())
      worlds.push_back(gui::WorldEntry{entry.m_SecondsSincePlayed, entry.m_Label, entry.m_Name});
  }
  return worlds;
}

std::string GameMenuAccess::worldNameProblem(const std::string& name) const { return grelk::worldNameProblem(name); }

std::int32_t GameMenuAccess::getLanguageChosen() const {
  return m_Options ? m_Options->getLanguageChosen() : getLanguage();
}

void GameMenuAccess::setLanguageChosen(std::int32_t language) {
  if (m_Options) m_Options->setLanguageChosen(language);
}

void GameMenuAccess::sendStatisticsIfAllowed() {
  if (m_Options && m_Options->getDeveloperFeedback()) sendLog().sendStatistics(false);
}

void GameMenuAccess::sendFeedback(const std::string& text, FeedbackReply reply) { sendLog().sendFeedback(text, reply); }

framework::HttpSendLog& GameMenuAccess::sendLog() {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (!m_SendLog) {
    framework::UploadSettings settings;
    if (m_Options) settings.endpoint = m_Options->getUploadEndpoint();
    m_SendLog = std::make_unique<framework::HttpSendLog>(settings);
  }
  return *m_SendLog;
}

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
    gui->setCraftingBook(std::make_shared<ItemCraftingBook>());
    gui->setGame(std::make_shared<GameMenuAccess>(state.getOptions()));
    return gui;
  };
}

}  // namespace grelk
