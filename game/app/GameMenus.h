#pragma once
// The game's menus as start-up puts them together: the GUI (game/gui) made
// by Graphics on the render thread, given the World's message service and
// the player's settings ("settings.cfg" through grelk::Options).
#include <memory>
#include <mutex>
#include <utility>

#include "game/app/WorldParts.h"
#include "game/gui/MenuGame.h"
#include "game/gui/MenuSettings.h"

namespace framework {
class HttpSendLog;
}

namespace grelk {
class GameData;
}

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

// The menus' view of the saved worlds (the game state's game data), the
// settings' language and statistics choice, and the uploads (an uploader of
// its own, made at the first upload, to the settings' endpoint).
class GameMenuAccess : public gui::MenuGame {
 public:
  // Without game data, the game state's is asked at every call.
  explicit GameMenuAccess(std::shared_ptr<Options> options, std::shared_ptr<GameData> gameData = nullptr);
  ~GameMenuAccess() override;

  std::string findFreeWorldName() const override;
  std::vector<gui::WorldEntry> listWorlds() const override;
  std::string worldNameProblem(const std::string& name) const override;
  std::int32_t getLanguageChosen() const override;
  void setLanguageChosen(std::int32_t language) override;
  void sendStatisticsIfAllowed() override;
  void sendFeedback(const std::string& text, FeedbackReply reply) override;
  bool hasUploadAddress() const override;

 private:
  framework::HttpSendLog& sendLog();
  std::shared_ptr<GameData> gameData() const;

  std::shared_ptr<Options> m_Options;
  std::shared_ptr<GameData> m_GameData;
  std::mutex m_Lock;
  std::unique_ptr<framework::HttpSendLog> m_SendLog;  // m_Lock
};

// Fills in the World's maker of the menus.
void installGameMenus(WorldParts& parts);

}  // namespace grelk
