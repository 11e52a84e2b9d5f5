/*
 * Shows two inventories side by side and moves items between them by double click or by the two
 * buttons for everything. Messages store their data (the inventories, the player, the hints) under
 * m_Lock and then ask for a refresh through onGuiWorker; the refresh steps read that data again
 * when they run and rebuild the widgets. A move changes the inventories first and then refills
 * both lists from them, so the lists are a view and never the source of what is held. Hints are
 * collected by key and shown in one label laid over the player's list.
 */
#include "game/gui/inventory/InventoryExploreWindow.h"

#include <CEGUI/CEGUI.h>

#include <utility>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/gui/HintLines.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"
#include "game/gui/inventory/ItemMarkup.h"
#include "game/messages/HelpTextMessage.h"

namespace grelk::gui {

namespace {

using ShowHint = framework::messages::ShowHintMessage;
using RemoveHint = framework::messages::WithdrawHintMessage;

// A list line that knows the slot it shows; the list deletes it, and the
// slot with it.
class SlotLine : public CEGUI::ListboxTextItem {
 public:
  // The last argument turns on the toolkit's automatic deletion, so emptying the list deletes the
  // line. The slot is kept in the line because empty slots are left out of the list, so a line's
  // position does not tell its slot.
  SlotLine(const CEGUI::String& text, InventoryData::SlotPtr slot)
      : CEGUI::ListboxTextItem(text, 0, nullptr, false, true), m_Slot(std::move(slot)) {}
  const InventoryData::SlotPtr& getSlot() const { return m_Slot; }

 private:
  InventoryData::SlotPtr m_Slot;
};

// Hint lines are counted as the label wraps them: about 30 characters each.
constexpr std::size_t kHintLineLength = 30;
// Both heights are fractions of the label's parent, the player's list.
constexpr float kHintLineHeight = 0.03f;
constexpr float kHintLabelBaseHeight = 0.1f;

void place(CEGUI::Window* widget, float x, float y, float width, float height) {
  widget->setPosition(CEGUI::UVector2(CEGUI::UDim(x, 0.0f), CEGUI::UDim(y, 0.0f)));
  widget->setSize(CEGUI::USize(CEGUI::UDim(width, 0.0f), CEGUI::UDim(height, 0.0f)));
}

}  // namespace

InventoryExploreWindow::InventoryExploreWindow() : GuiWindow(kInventoryExploreWindow) {}

InventoryExploreWindow::~InventoryExploreWindow() = default;

// Copies the pointer under the lock, so the caller can work with the inventory without holding
// m_Lock.
InventoryExploreWindow::InventoryPtr InventoryExploreWindow::getTheirInventory() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_TheirInventory;
}

InventoryExploreWindow::InventoryPtr InventoryExploreWindow::getPlayerInventory() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_PlayerInventory;
}

void InventoryExploreWindow::build() {
  // Gets no parent here: refreshHintLabel adds it to the player's list while there are hints, and
  // its place is relative to that list.
  m_HintLabel = createStaticText(false);
  place(m_HintLabel, 0.1f, 0.7f, 0.8f, 0.1f);
  setWordWrapCentred(m_HintLabel);
  setVertCentred(m_HintLabel);
  m_HintLabel->setAlpha(0.65f);
  m_HintLabel->setProperty("TextColours", "tl:FFFF0000 tr:FFFF0000 bl:FFFF0000 br:FFFF0000");

  // The handlers hold the window weakly: the subscriptions outlive it.
  const std::weak_ptr<InventoryExploreWindow> self =
      std::static_pointer_cast<InventoryExploreWindow>(shared_from_this());
  // From here on messages can ask for a refresh although the lists are made further down;
  // refreshHintLabel and fillList therefore do nothing while their widgets are null.
  connectToProcessing<ShowHint>([self](const ShowHint& m) {
    if (const auto window = self.lock()) window->onHelpTextShown(m);
  });
  connectToProcessing<RemoveHint>([self](const RemoveHint& m) {
    if (const auto window = self.lock()) window->onHelpTextRemoved(m);
  });
  connectToProcessing<ExploreInventoryMessage>([self](const ExploreInventoryMessage& m) {
    if (const auto window = self.lock()) window->onExploreInventory(m);
  });
  // The full-inventory hint goes to the player.
  connectToProcessing<PlayerCreatedMessage>([self](const PlayerCreatedMessage& m) {
    if (const auto window = self.lock()) {
      std::lock_guard<std::mutex> lock(window->m_Lock);
      window->m_Player = m.getPlayer();
    }
  });
  // The item names in the lines and the hints follow the language.
  addLanguageChangeListener([self] {
    if (const auto window = self.lock()) {
      window->onGuiWorker(&InventoryExploreWindow::refillLists);
      window->onGuiWorker(&InventoryExploreWindow::refreshHintLabel);
    }
  });

  CEGUI::Window* panel = createSerpentPanel();
  panel->setAlpha(0.8f);
  getRootWindow()->addChild(panel);
  CEGUI::Window* container = createDefaultWindow();
  // Keeps the lists and buttons opaque on the panel, whose alpha is 0.8.
  container->setInheritsAlpha(false);
  panel->addChild(container);

  // The headings take two lines and more in Russian: wrapped, above the
  // lists; the middle column is wide enough for "Сохранить все".
  CEGUI::Window* theirHeading = createStaticText(false);
  place(theirHeading, 0.05f, 0.02f, 0.33f, 0.19f);
  setWordWrapLeft(theirHeading);
  setWindowText(TEXT_THEIRS_MENU_HEADING, theirHeading);
  container->addChild(theirHeading);
  m_TheirList = static_cast<CEGUI::Listbox*>(createListbox());
  place(m_TheirList, 0.05f, 0.22f, 0.33f, 0.56f);
  container->addChild(m_TheirList);
  CEGUI::Window* playerHeading = createStaticText(false);
  place(playerHeading, 0.62f, 0.02f, 0.33f, 0.19f);
  setWordWrapLeft(playerHeading);
  setWindowText(TEXT_PLAYER_MENU_HEADING, playerHeading);
  container->addChild(playerHeading);
  m_PlayerList = static_cast<CEGUI::Listbox*>(createListbox());
  place(m_PlayerList, 0.62f, 0.22f, 0.33f, 0.56f);
  container->addChild(m_PlayerList);

  // Each list passes itself as the source and the other as the target, so one handler serves both
  // directions.
  m_TheirList->subscribeEvent(CEGUI::Window::EventMouseDoubleClick, [this](const CEGUI::EventArgs&) {
    return onItemDoubleClicked(m_TheirList, m_PlayerList);
  });
  m_PlayerList->subscribeEvent(CEGUI::Window::EventMouseDoubleClick, [this](const CEGUI::EventArgs&) {
    return onItemDoubleClicked(m_PlayerList, m_TheirList);
  });

  // Labels go through setWindowText, which records the button for relabelling when the language
  // changes.
  auto button = [&](Texts text, float x, float y, float width, float height) {
    CEGUI::Window* made = createButton();
    place(made, x, y, width, height);
    setWindowText(text, made);
    container->addChild(made);
    return made;
  };
  // The lists leave the columns from 0.38 to 0.62 free; a button from 0.39 to 0.61 keeps 0.01 on
  // either side.
  m_TakeAllButton = button(TEXT_TAKE_ALL, 0.39f, 0.3f, 0.22f, 0.08f);
  m_TakeAllButton->subscribeEvent(CEGUI::PushButton::EventClicked,
                                  [this](const CEGUI::EventArgs&) { return moveAll(m_TheirList, m_PlayerList); });
  m_StoreAllButton = button(TEXT_STORE_ALL, 0.39f, 0.4f, 0.22f, 0.08f);
  m_StoreAllButton->subscribeEvent(CEGUI::PushButton::EventClicked,
                                   [this](const CEGUI::EventArgs&) { return moveAll(m_PlayerList, m_TheirList); });
  m_CloseButton = button(TEXT_CLOSE, 0.4f, 0.8f, 0.2f, 0.1f);
  m_CloseButton->subscribeEvent(CEGUI::PushButton::EventClicked,
                                CEGUI::Event::Subscriber(&InventoryExploreWindow::onClose, this));
}

// Hands a step to the window's worker along with a shared pointer to the window. Without a worker
// the step is dropped, but the stored data stays for the next refresh. Steps take no arguments and
// read the current state, so a step that runs late still shows the newest data.
void InventoryExploreWindow::onGuiWorker(void (InventoryExploreWindow::*step)()) {
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (!worker) return;
  worker->invokeWhileAlive(std::static_pointer_cast<InventoryExploreWindow>(shared_from_this()), step);
}

// ---------------------------------------------------------------- lists

void InventoryExploreWindow::onExploreInventory(const ExploreInventoryMessage& message) {
  {
    // Both sides are replaced under one lock. It is released before the refresh is requested,
    // because refillLists takes the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_TheirInventory = message.getOtherInventory();
    m_PlayerInventory = message.getPlayerInventory();
  }
  onGuiWorker(&InventoryExploreWindow::refillLists);
}

// Maps a list widget to the inventory it shows; null for any other list and for a side that has no
// inventory yet.
InventoryExploreWindow::InventoryPtr InventoryExploreWindow::inventoryOf(const CEGUI::Listbox* list) const {
  if (list && list == m_TheirList) return getTheirInventory();
  if (list && list == m_PlayerList) return getPlayerInventory();
  return nullptr;
}

void InventoryExploreWindow::refillLists() {
  fillList(m_TheirList, getTheirInventory());
  fillList(m_PlayerList, getPlayerInventory());
}

void InventoryExploreWindow::fillList(CEGUI::Listbox* list, const InventoryPtr& inventory) {
  // A side without an inventory keeps what it showed.
  if (!list || !inventory) return;
  // Deletes the old lines, so no pointer to a SlotLine may be used after a refill.
  list->resetList();
  for (const InventoryData::SlotPtr& slot : inventory->getSlots()) {
    // Empty slots get no line.
    if (!slot || !slot->getItem()) continue;
    list->addItem(new SlotLine(slotLineText(*this, *slot), slot));
  }
}

// Moves the selected line's slot to the other side. Returns true (event handled) when there is
// nothing to move as well as after a move, and false only when the target has no room.
bool InventoryExploreWindow::onItemDoubleClicked(CEGUI::Listbox* from, CEGUI::Listbox* to) {
  const auto* line = from ? dynamic_cast<const SlotLine*>(from->getFirstSelectedItem()) : nullptr;
  if (!line) return true;
  // Copied out of the line, because refillLists below deletes the line.
  const InventoryData::SlotPtr slot = line->getSlot();
  const InventoryPtr source = inventoryOf(from);
  const InventoryPtr target = inventoryOf(to);
  // A side without an inventory (an explore of the player's own) has
  // nothing to move to or from.
  if (!slot || !slot->getItem() || !source || !target) return true;
  // Asked before the move, so a full target leaves both inventories unchanged and the player is
  // told instead.
  if (!target->hasRoomFor(slot->getItem()->getItemType())) {
    std::shared_ptr<framework::Entity> player;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      // The lock covers only the copy, and the message is sent after it is released. Null when no
      // player has been announced or the player is gone; then no message is sent.
      player = m_Player.lock();
    }
    if (player) player->sendMessage(InventoryFullMessage(true));
    return false;
  }
  // The inventory checks the slot again and moves what it holds now.
  source->moveSlotTo(slot, *target);
  // Both sides are rebuilt, since the source has lost what the target gained.
  refillLists();
  return true;
}

// Unlike a double click, this asks for no room beforehand and sends no full-inventory message;
// moveAllTo decides what moves, and the refill shows the result.
bool InventoryExploreWindow::moveAll(CEGUI::Listbox* from, CEGUI::Listbox* to) {
  const InventoryPtr source = inventoryOf(from);
  const InventoryPtr target = inventoryOf(to);
  if (!source || !target) return true;
  source->moveAllTo(*target);
  refillLists();
  return true;
}

// Closing is a request to show the inventory window; this handler does not hide anything itself.
bool InventoryExploreWindow::onClose(const CEGUI::EventArgs&) {
  sendToGame(GuiMessage(GuiData::kShow, kInventoryWindow));
  return true;
}

// ---------------------------------------------------------------- hints

void InventoryExploreWindow::onHelpTextShown(const ShowHint& message) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // A hint with a known key replaces the earlier text, so repeated messages do not pile up.
    m_Hints[message.getKey()] = message.getText();
  }
  onGuiWorker(&InventoryExploreWindow::refreshHintLabel);
}

void InventoryExploreWindow::onHelpTextRemoved(const RemoveHint& message) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // A key that is not in the map is ignored.
    m_Hints.erase(message.getKey());
  }
  onGuiWorker(&InventoryExploreWindow::refreshHintLabel);
}

// Rebuilds the label from scratch: it is taken off the list first and put back only when there is
// text, so withdrawing the last hint makes it disappear.
void InventoryExploreWindow::refreshHintLabel() {
  if (!m_HintLabel || !m_PlayerList) return;
  // The label is unattached before the first hint and after the last one, hence the test of its
  // parent.
  if (m_HintLabel->getParent() == m_PlayerList) m_PlayerList->removeChild(m_HintLabel);
  std::map<std::int32_t, std::string> hints;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Works on a copy, so that handlers storing new hints do not wait for the text to be laid out.
    hints = m_Hints;
  }
  const HintLines stacked = stackHints(hints, kHintLineLength);
  if (stacked.lines == 0) return;
  m_HintLabel->setText(stacked.text);
  // The height grows with the wrapped lines: two lines give 2 * 0.03 + 0.1 = 0.16 of the list's
  // height, so the label, whose top is at 0.7, ends at 0.86.
  m_HintLabel->setSize(CEGUI::USize(
      CEGUI::UDim(0.8f, 0.0f), CEGUI::UDim(static_cast<float>(stacked.lines) * kHintLineHeight + kHintLabelBaseHeight, 0.0f)));
  m_PlayerList->addChild(m_HintLabel);
}

}  // namespace grelk::gui
