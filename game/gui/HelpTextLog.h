#pragma once
// The hint log (type 7, opened from the start menu's Log messages; its
// widgets come from "HelpTextLog.layout"): every hint text shown during the
// run (214), each after the time it came, oldest first, entries separated
// by a "-----" line. It listens from the moment the Processing takes the
// window in, whether it is shown or not, and is never cleared. Back opens
// the start menu.
//
// Threads: hints arrive on the thread that sends them (the player's hint
// components run on "ProcessingWorker"); the time is taken there and the
// entry is added to the box on the GUI worker, in the order of arrival.
#include <cstdint>
#include <string>

#include "framework/messages/catalogue/HintMessages.h"
#include "game/gui/GuiWindow.h"

namespace CEGUI {
class EventArgs;
class MultiLineEditbox;
class PushButton;
}  // namespace CEGUI


namespace grelk::gui {

class HelpTextLog : public GuiWindow {
 public:
  // What separates two entries, on a line of its own.
  static constexpr const char* kSeparator = "-----";

  HelpTextLog();
  ~HelpTextLog() override;

  // Any thread: one entry, "<time> <text>", for the hint.
  void onHelpText(const framework::messages::ShowHintMessage& message);
  // GUI worker (the toolkit's click handler); true: the click is handled.
  bool onBack(const CEGUI::EventArgs& args);

  // GUI worker, after build.
  CEGUI::MultiLineEditbox* getHintBox() const { return m_HintBox; }
  CEGUI::PushButton* getBackButton() const { return m_BackButton; }

 protected:
  void build() override;

 private:
  void listenForHints();
  // GUI worker.
  void appendEntry(const std::string& entry);

  CEGUI::MultiLineEditbox* m_HintBox = nullptr;
  CEGUI::PushButton* m_BackButton = nullptr;
};

}  // namespace grelk::gui
