#pragma once
// What the start, new-game and load-game menus need of the running program
// besides messages: the saved worlds, the rules for a world's name, the
// interface language kept in "settings.cfg", and the statistics and
// feedback uploads. The game's start-up hands the GUI one (game/app); tests
// hand in their own. Called on the GUI worker.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Callback.h"

namespace grelk::gui {

// One line of the load-game list.
struct WorldEntry {
  std::int64_t secondsSincePlayed = 0;  // the current time when never played
  std::string label;                    // "<name> - (Last played: <time>)"
  std::string name;                     // the world's folder name
};

class MenuGame {
 public:
  using FeedbackReply = framework::Callback<void (*)(std::string)>;

  virtual ~MenuGame() = default;
  // A name no world folder has yet ("World <n>"); empty when none is free.
  virtual std::string findFreeWorldName() const = 0;
  // The saved worlds, most recently played first, never played last.
  virtual std::vector<WorldEntry> listWorlds() const = 0;
  // Empty when a world may have this name, else a sentence saying why not.
  virtual std::string worldNameProblem(const std::string& name) const = 0;
  // The language chosen for the texts (1 English, 2 Russian), and keeping a
  // new choice for the next run.
  virtual std::int32_t getLanguageChosen() const = 0;
  virtual void setLanguageChosen(std::int32_t language) = 0;
  // Uploads the statistics of this run, when the player allows it.
  virtual void sendStatisticsIfAllowed() = 0;
  // Whether an address for the uploads is set: without one no feedback
  // can be sent.
  virtual bool hasUploadAddress() const { return true; }
  // Posts the text; the reply (the server's answer as the player reads it)
  // comes through the callback.
  virtual void sendFeedback(const std::string& text, FeedbackReply reply) = 0;
};

}  // namespace grelk::gui
