/*
 * Shows the saved worlds in a list box and asks the game to load the chosen one. Each opening
 * reads the worlds into m_Worlds, and fillWorldList turns them into list items that each point at
 * a private copy of their entry. The handlers keep no selection of their own: they ask the list
 * box each time, so the Load button and the loading itself follow what is selected at that moment.
 */
#include "game/gui/LoadGameMenu.h"

#include <CEGUI/CEGUI.h>

#include <utility>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/platform/Logging.h"
#include "game/gui/MenuLayout.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

namespace {
const CEGUI::Colour kSelectedColour(1.0f, 0.0f, 0.0f, 0.5f);
}

LoadGameMenu::LoadGameMenu(std::shared_ptr<MenuGame> game) : GuiWindow(kLoadGameMenu), m_Game(std::move(game)) {}

LoadGameMenu::~LoadGameMenu() = default;

void LoadGameMenu::build() {
  CEGUI::Window* container = addMenuBackdrop(*this);

  // The cast is unchecked: createListbox has to return a real Listbox.
  m_WorldList = static_cast<CEGUI::Listbox*>(createListbox());
  placeRelative(m_WorldList, 0.2f, 0.2f, 0.6f, 0.5f);
  // Both subscriptions pass a bare this, so the window has to outlive the events of its list.
  m_WorldList->subscribeEvent(CEGUI::Listbox::EventSelectionChanged,
                              CEGUI::Event::Subscriber(&LoadGameMenu::onSelectionChanged, this));
  m_WorldList->subscribeEvent(CEGUI::Window::EventMouseDoubleClick,
                              CEGUI::Event::Subscriber(&LoadGameMenu::onLoad, this));
  container->addChild(m_WorldList);

  m_LoadButton = addMenuButton(*this, container, TEXT_LOAD, RelativeArea{0.6f, 0.8f, 0.2f, 0.1f},
                               CEGUI::Event::Subscriber(&LoadGameMenu::onLoad, this));
  m_LoadButton->setEnabled(false);
  m_BackButton = addMenuButton(*this, container, TEXT_BACK, RelativeArea{0.2f, 0.8f, 0.2f, 0.1f},
                               CEGUI::Event::Subscriber(&LoadGameMenu::onBack, this));
}

void LoadGameMenu::onShow() {
  GuiWindow::onShow();
  // Replacing m_Worlds leaves the old list items valid, since they point into m_ItemEntries and
  // not into this vector.
  m_Worlds = m_Game ? m_Game->listWorlds() : std::vector<WorldEntry>();
  fillWorldList();
}

void LoadGameMenu::fillWorldList() {
  // Before build there is no list to fill; the worlds stay in m_Worlds.
  if (!m_WorldList) return;
  const CEGUI::Image* brush = getSelectionBrush();
  // The items go before the entries they point at.
  m_WorldList->resetList();
  m_ItemEntries.clear();
  for (const WorldEntry& world : m_Worlds) {
    // Each entry is allocated by itself, so its address holds when m_ItemEntries grows or the
    // pointer is moved into it. Pointers to elements of a plain vector would dangle after a
    // reallocation.
    auto entry = std::make_unique<WorldEntry>(world);
    // The list box takes over the item and deletes it in resetList, but not the user data, which
    // m_ItemEntries owns. The cast makes the toolkit decode the label as UTF-8 instead of taking
    // each byte as a character.
    auto* item = new CEGUI::ListboxTextItem(reinterpret_cast<const CEGUI::utf8*>(world.label.c_str()), 0,
                                            entry.get());
    item->setSelectionColours(kSelectedColour);
    item->setSelectionBrushImage(brush);
    m_WorldList->addItem(item);
    m_ItemEntries.push_back(std::move(entry));
  }
  // Nothing is selected in the new list: Load waits for a choice.
  if (m_LoadButton) m_LoadButton->setEnabled(false);
}

// The result points into m_ItemEntries and is valid only until the next fillWorldList.
const WorldEntry* LoadGameMenu::selectedWorld() const {
  const CEGUI::ListboxItem* item = m_WorldList ? m_WorldList->getFirstSelectedItem() : nullptr;
  return item ? static_cast<const WorldEntry*>(item->getUserData()) : nullptr;
}

// Also covers a selection being cleared, which turns Load off again.
bool LoadGameMenu::onSelectionChanged(const CEGUI::EventArgs&) {
  if (m_LoadButton) m_LoadButton->setEnabled(selectedWorld() != nullptr);
  return true;
}

bool LoadGameMenu::onLoad(const CEGUI::EventArgs&) {
  const WorldEntry* world = selectedWorld();
  // A double-click beside the worlds, or Load with nothing chosen, loads
  // nothing: no world is guessed from an earlier choice.
  if (!world) return true;
  GRELK_DEBUG("Loading the world \"" << world->name << "\"");
  // The folder name is sent, not the label: "World 1", without the last-played text that the list
  // shows after it.
  sendToGame(LoadGameMessage(world->name));
  return true;
}

bool LoadGameMenu::onBack(const CEGUI::EventArgs&) {
  sendToGame(GuiMessage(GuiData::kShow, kStartMenu));
  return true;
}

}  // namespace grelk::gui
