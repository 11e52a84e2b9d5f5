#include "game/gui/GameMenu.h"

#include <CEGUI/CEGUI.h>

#include "game/gui/TextTable.h"
#include "game/gui/WidgetPlacement.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

GameMenu::GameMenu() : GuiWindow(kGameMenu) {}

GameMenu::~GameMenu() = default;

void GameMenu::build() {
  // Only the GUI's switching decides what is drawn: building it does not
  // put it on the screen (until the start menu opens, nothing is drawn).
  place(getRootWindow(), {0.0f, 0.0f}, {1.0f, 1.0f});

  CEGUI::Window* frame = createFrameWindow();
  getRootWindow()->addChild(frame);
  frame->setPosition(CEGUI::UVector2(CEGUI::UDim(0.53f, 0.0f), CEGUI::UDim(0.03f, 0.0f)));
  frame->setMaxSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f)));
  frame->setSize(CEGUI::USize(CEGUI::UDim(0.44f, 0.0f), CEGUI::UDim(0.94f, 0.0f)));
  setWindowText(TEXT_BIRDS, frame);
  m_Frame = frame;

  CEGUI::Window* columnText = createStaticText();
  frame->addChild(columnText);
  place(columnText, {0.02f, 0.12f}, {0.96f, 0.25f});
  setWindowText(TEXT_COLUMN_CONTROL, columnText);
  columnText->setProperty("VertFormatting", "TopAligned");
  m_ColumnText = columnText;

  CEGUI::Window* add = createButton();
  place(add, {0.81f, 0.32f}, {0.15f, 0.2f});
  setWindowText(TEXT_ADD, add);
  columnText->addChild(add);
  m_AddButton = add;
}

}  // namespace grelk::gui
