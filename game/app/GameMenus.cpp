/*
 * Connects the menus to the running game through small adapters, so that the GUI needs no
 * knowledge of the options, the game data or the upload code. GameMenuAccess serves the world
 * list, name checks, language and feedback; OptionsMenuSettings serves the options menu. Both
 * accept missing options and then answer with a fallback or do nothing. installGameMenus() stores
 * a function that builds the GUI and hands it these adapters.
 */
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
#include "game/texts/TextTableRows.h"

namespace grelk {

GameMenuAccess::GameMenuAccess(std::shared_ptr<Options> options, std::shared_ptr<GameData> gameData)
    : m_Options(std::move(options)), m_GameData(std::move(gameData)) {}

std::shared_ptr<GameData> GameMenuAccess::gameData() const {
  // Looked up at each call when no game data was given, so the menus follow whatever the state
  // holds at that moment; a Gamestate must exist by then.
  return m_GameData ? m_GameData : Gamestate::get().getGameData();
}

GameMenuAccess::~GameMenuAccess() = default;

std::string GameMenuAccess::findFreeWorldName() const {
  const std::shared_ptr<GameData> data = gameData();
  // No game data gives the same answer as no free name: an empty text.
  return data ? data->findFreeWorldName() : std::string();
}

namespace {

std::string utf8(Texts id) { return getText(id).c_str(); }

// The list's line in the current language: "<name> - (Last played: <time>)".
std::string translatedLabel(const WorldListEntry& entry) {
  const std::string english = entry.m_Name + " - (Last played: ";
  // Matches at position 0 alone, so a world whose own name contains the same words is not cut in
  // the wrong place. A label of another form is shown as it is.
  if (entry.m_Label.rfind(english, 0) != 0) return entry.m_Label;
  std::string rest = entry.m_Label.substr(english.size());
  // "World 1 - (Last played: never)" leaves "never)", which is replaced with its bracket put back.
  // A real time keeps its text and its own closing bracket.
  if (rest == "never)") rest = utf8(TEXT_NEVER_PLAYED) + ")";
  return entry.m_Name + " - (" + utf8(TEXT_LAST_PLAYED) + ": " + rest;
}

}  // namespace

std::vector<gui::WorldEntry> GameMenuAccess::listWorlds() const {
  std::vector<gui::WorldEntry> worlds;
  if (const std::shared_ptr<GameData> data = gameData()) {
    for (const WorldListEntry& entry : data->listWorlds())
      worlds.push_back(gui::WorldEntry{entry.m_SecondsSincePlayed, translatedLabel(entry), entry.m_Name});
  }
  return worlds;
}

std::string GameMenuAccess::worldNameProblem(const std::string& name) const {
  // The rules say why in English (for the log); the player reads it in the
  // chosen language.
  const std::string problem = grelk::worldNameProblem(name);
  if (problem.empty()) return problem;
  static const Texts kProblems[] = {TEXT_NAME_EMPTY,   TEXT_NAME_TOO_LONG, TEXT_NAME_DOTS,   TEXT_NAME_LEADING_DOT,
                                    TEXT_NAME_SLASH,   TEXT_NAME_BACKSLASH, TEXT_NAME_CONTROL};
  for (const Texts id : kProblems) {
    // The reason is recognised by its exact English text, so the naming rules and the English
    // table must keep the same wording. A reason that matches no row is returned in English below.
    if (problem == text_rows::kEnglish[static_cast<std::size_t>(id)]) return utf8(id);
  }
  return problem;
}

std::int32_t GameMenuAccess::getLanguageChosen() const {
  return m_Options ? m_Options->getLanguageChosen() : getLanguage();
}

void GameMenuAccess::setLanguageChosen(std::int32_t language) {
  if (m_Options) m_Options->setLanguageChosen(language);
}

void GameMenuAccess::sendStatisticsIfAllowed() {
  if (m_Options && m_Options->getDeveloperFeedback()) sendLog().sendStatistics(false);
}

bool GameMenuAccess::hasUploadAddress() const { return m_Options && !m_Options->getUploadEndpoint().empty(); }

void GameMenuAccess::sendFeedback(const std::string& text, FeedbackReply reply) { sendLog().sendFeedback(text, reply); }

framework::HttpSendLog& GameMenuAccess::sendLog() {
  // Held while the sender is made, so two threads asking at once share one. The upload address is
  // read at that first use; a later change of the option does not reach a sender already made.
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

// Without options the menu shows feedback as allowed, yet sendStatisticsIfAllowed() sends nothing
// in that case.
bool OptionsMenuSettings::isFeedbackAllowed() const { return m_Options ? m_Options->getDeveloperFeedback() : true; }

void OptionsMenuSettings::setFeedbackAllowed(bool allowed) {
  if (m_Options) m_Options->setDeveloperFeedback(allowed);
}

bool OptionsMenuSettings::save() { return m_Options && m_Options->saveSettings(); }

void installGameMenus(WorldParts& parts) {
  // The body runs when makeGui is called, not at installation, so the Gamestate need not exist
  // until then. Options that are missing at that point are passed on as null, which the adapters
  // handle; the video capture setting needs its own test.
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
