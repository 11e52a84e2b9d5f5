#include "game/gui/HelpTextLog.h"

#include <CEGUI/CEGUI.h>

#include <ctime>
#include <memory>

#include "framework/Clock.h"
#include "framework/Processing.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "game/assets/AssetNames.h"
#include "game/gui/LayoutChild.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"
#include "game/messages/HelpTextMessage.h"

namespace grelk::gui {

HelpTextLog::HelpTextLog() : GuiWindow(kHelpTextLog) {
  // Runs after the base's own set-up: the box exists before the first hint.
  getHooks().addInitHook([this] { listenForHints(); });
}

HelpTextLog::~HelpTextLog() = default;

void HelpTextLog::listenForHints() {
  // Held weakly: the connection lives in this window's own list.
  framework::component::connectWeaklyToProcessing<framework::messages::ShowHintMessage>(*this,
                                                                                        &HelpTextLog::onHelpText);
}

void HelpTextLog::build() {
  CEGUI::Window* layout = loadLayout(assets::layoutHelpTextLog);
  m_HintBox = layoutChild<CEGUI::MultiLineEditbox>(layout, "HelpTexts");
  m_BackButton = layoutChild<CEGUI::PushButton>(layout, "Back");
  setWindowText(TEXT_BACK, m_BackButton);
  m_BackButton->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(&HelpTextLog::onBack, this));
}

void HelpTextLog::onHelpText(const framework::messages::ShowHintMessage& message) {
  // The time the hint came, not the time the GUI worker got to it.
  std::string entry = framework::timeToString(std::time(nullptr));
  entry += ' ';
  entry += message.getText();
  invokeOnGuiWorker([this, entry = std::move(entry)] { appendEntry(entry); });
}

void HelpTextLog::appendEntry(const std::string& entry) {
  if (!m_HintBox) return;
  // The box keeps a line break at the end of its text after every change;
  // anything before it is an earlier entry.
  CEGUI::String text = m_HintBox->getText();
  while (!text.empty() && text[text.length() - 1] == '\n') text.erase(text.length() - 1);
  if (!text.empty()) {
    text += '\n';
    text += kSeparator;
    text += '\n';
  }
  text += toolkitString(entry);
  m_HintBox->setText(text);
}

bool HelpTextLog::onBack(const CEGUI::EventArgs&) {
  sendToGame(GuiMessage(GuiData::kShow, kStartMenu));
  return true;
}

}  // namespace grelk::gui
