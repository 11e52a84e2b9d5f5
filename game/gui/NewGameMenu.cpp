/*
 * Builds a small form governed by checkName, which judges the box's text and sets the button and
 * the label to match. Opening the window, releasing a key in the box and clicking New game all
 * pass through it, and a name is sent only right after it has returned an empty string. The text
 * is read from the box anew each time, so no copy of the name is kept here.
 */
#include "game/gui/NewGameMenu.h"

#include <CEGUI/CEGUI.h>

#include <utility>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/platform/Logging.h"
#include "game/gui/MenuGame.h"
#include "game/gui/MenuLayout.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

NewGameMenu::NewGameMenu(std::shared_ptr<MenuGame> game) : GuiWindow(kNewGameMenu), m_Game(std::move(game)) {}

NewGameMenu::~NewGameMenu() = default;

void NewGameMenu::build() {
  CEGUI::Window* container = addMenuBackdrop(*this);

  m_NameBox = createEditbox();
  placeRelative(m_NameBox, 0.2f, 0.5f, 0.6f, 0.1f);
  // Key release rather than key press, so that the typed character is already in the box when the
  // name is checked.
  m_NameBox->subscribeEvent(CEGUI::Window::EventKeyUp, CEGUI::Event::Subscriber(&NewGameMenu::onNameKey, this));
  container->addChild(m_NameBox);

  // Says why a name is refused; empty while the name is fine.
  m_ProblemLabel = createStaticText();
  placeRelative(m_ProblemLabel, 0.2f, 0.6f, 0.6f, 0.08f);
  setNoFrame(m_ProblemLabel);
  setNoBackground(m_ProblemLabel);
  m_ProblemLabel->setProperty("TextColours", "FFFF4040");
  m_ProblemLabel->setVisible(false);
  container->addChild(m_ProblemLabel);

  m_NewGameButton = addMenuButton(*this, container, TEXT_NEW_GAME, RelativeArea{0.6f, 0.7f, 0.2f, 0.1f},
                                  CEGUI::Event::Subscriber(&NewGameMenu::onStart, this));
  m_BackButton = addMenuButton(*this, container, TEXT_BACK, RelativeArea{0.2f, 0.7f, 0.2f, 0.1f},
                               CEGUI::Event::Subscriber(&NewGameMenu::onBack, this));
}

void NewGameMenu::onShow() {
  GuiWindow::onShow();
  if (!m_NameBox) return;
  const std::string proposed = m_Game ? m_Game->findFreeWorldName() : std::string();
  m_NameBox->setText(reinterpret_cast<const CEGUI::utf8*>(proposed.c_str()));
  m_NameBox->activate();
  // The caret goes behind the proposal: a name of five characters gives index 5, so typing appends
  // to it.
  if (auto* box = dynamic_cast<CEGUI::Editbox*>(m_NameBox)) box->setCaretIndex(box->getText().length());
  // The button follows the proposed name, not what the box held last time.
  checkName();
}

std::string NewGameMenu::checkName() {
  const std::string name = utf8Text(m_NameBox);
  std::string problem;
  // The empty name is settled here, so worldNameProblem is asked only about names with at least
  // one character.
  if (name.empty()) problem = getUtf8Text(TEXT_NAME_EMPTY);
  else if (m_Game) problem = m_Game->worldNameProblem(name);
  if (m_NewGameButton) m_NewGameButton->setEnabled(problem.empty());
  if (m_ProblemLabel) {
    m_ProblemLabel->setText(reinterpret_cast<const CEGUI::utf8*>(problem.c_str()));
    m_ProblemLabel->setVisible(!problem.empty());
  }
  return problem;
}

bool NewGameMenu::onNameKey(const CEGUI::EventArgs& args) {
  // A refused name stops here, so Enter cannot start a game while the button is disabled.
  if (!checkName().empty()) return true;
  const CEGUI::Key::Scan key = static_cast<const CEGUI::KeyEventArgs&>(args).scancode;
  // The name is fine but the key is not Enter: false reports the event as not handled.
  if (key != CEGUI::Key::Return && key != CEGUI::Key::NumpadEnter) return false;
  startWith(utf8Text(m_NameBox));
  return true;
}

bool NewGameMenu::onStart(const CEGUI::EventArgs&) {
  // Checked again: the click may come before any key release did.
  if (checkName().empty()) startWith(utf8Text(m_NameBox));
  return true;
}

void NewGameMenu::startWith(const std::string& name) {
  GRELK_DEBUG("Starting the new world \"" << name << "\"");
  sendToGame(NewGameMessage(name));
}

bool NewGameMenu::onBack(const CEGUI::EventArgs&) {
  sendToGame(GuiMessage(GuiData::kShow, kStartMenu));
  return true;
}

}  // namespace grelk::gui
