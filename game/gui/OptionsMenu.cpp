#include "game/gui/OptionsMenu.h"

#include <CEGUI/CEGUI.h>

#include <string>
#include <utility>

#include "framework/messages/catalogue/GuiMessages.h"
#include "game/assets/AssetNames.h"
#include "game/gui/LayoutChild.h"
#include "game/gui/MenuSettings.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

namespace {

// The list's two columns, each a little under half of its width.
constexpr float kColumnWidth = 0.49f;

}  // namespace

OptionsMenu::OptionsMenu(std::shared_ptr<MenuSettings> settings)
    : GuiWindow(kOptionsMenu), m_Settings(std::move(settings)) {}

OptionsMenu::~OptionsMenu() = default;

void OptionsMenu::build() {
  CEGUI::Window* layout = loadLayout(assets::layoutOptionsMenu);
  if (m_Settings) m_Settings->reload();
  setWindowText(TEXT_OPTIONS, layout->getChild("Title"));

  auto* toggle = layoutChild<CEGUI::ToggleButton>(layout, "SendStatsToggle");
  setWindowText(TEXT_SEND_STATISTICS, toggle);
  // Set before the handler is subscribed: building never changes the setting.
  toggle->setSelected(m_Settings ? m_Settings->isFeedbackAllowed() : true);
  toggle->subscribeEvent(CEGUI::ToggleButton::EventSelectStateChanged,
                         CEGUI::Event::Subscriber(&OptionsMenu::onSendStatsChanged, this));
  m_StatsToggle = toggle;

  CEGUI::Window* back = layout->getChild("Back");
  setWindowText(TEXT_BACK, back);
  back->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(&OptionsMenu::onBack, this));
  m_BackButton = back;

  auto* list = layoutChild<CEGUI::MultiColumnList>(layout, "KeyBindings");
  list->addColumn("", 0, CEGUI::UDim(kColumnWidth, 0.0f));
  list->addColumn("", 1, CEGUI::UDim(kColumnWidth, 0.0f));
  // The column heads are windows of their own: they follow the language.
  setWindowText(TEXT_KEY_ACTION, &list->getHeaderSegmentForColumn(0));
  setWindowText(TEXT_KEY_BINDING, &list->getHeaderSegmentForColumn(1));
  // Two rows, each holding one item (the list owns and deletes them).
  list->addRow(new CEGUI::ListboxTextItem("asd"), 0, 0);
  list->addRow(new CEGUI::ListboxTextItem("daf"), 1, 0);
  m_KeyBindingList = list;
}

bool OptionsMenu::onSendStatsChanged(const CEGUI::EventArgs&) {
  if (m_Settings && m_StatsToggle) m_Settings->setFeedbackAllowed(m_StatsToggle->isSelected());
  return true;
}

bool OptionsMenu::onBack(const CEGUI::EventArgs&) {
  if (m_Settings) m_Settings->save();
  sendToGame(GuiMessage(GuiData::kShow, kStartMenu));
  return true;
}

}  // namespace grelk::gui
