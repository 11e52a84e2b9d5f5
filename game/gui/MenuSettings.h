#pragma once
// What the menus read and write of the player's settings ("settings.cfg"),
// without knowing the settings object: the game's start-up hands the GUI
// one over its options; tests hand in their own. Called on the GUI worker.
namespace grelk::gui {

class MenuSettings {
 public:
  virtual ~MenuSettings() = default;
  // Reads the settings file again (what is missing there stays as it is).
  virtual void reload() = 0;
  // Whether statistics are sent when the player exits.
  virtual bool isFeedbackAllowed() const = 0;
  virtual void setFeedbackAllowed(bool allowed) = 0;
  // Writes the settings file; false when that failed (already logged).
  virtual bool save() = 0;
};

}  // namespace grelk::gui
