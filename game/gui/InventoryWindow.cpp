#include "game/gui/InventoryWindow.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>
#include <utility>

#include "framework/Clock.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/InventoryWindowMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/platform/Logging.h"
#include "game/assets/AssetNames.h"
#include "game/gui/EnergyWidget.h"
#include "game/gui/HintLines.h"
#include "game/gui/HudReader.h"
#include "game/gui/InventoryWindowInput.h"
#include "game/gui/WidgetPlacement.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"
#include "game/gui/dragdrop/InventoryItem.h"
#include "game/gui/dragdrop/InventoryItemRenderer.h"
#include "game/gui/dragdrop/InventoryReceiver.h"
#include "game/gui/dragdrop/InventoryWidgetTypes.h"
#include "game/messages/HelpTextMessage.h"

namespace grelk::gui {

namespace {

// A tutorial text wraps at about 30 characters a line in the label.
constexpr std::size_t kHelpCharactersPerLine = 30;
constexpr float kHelpLineHeight = 0.025f;
constexpr float kHelpLabelMargin = 0.01f;

// The toolkit lays a window out again on every setText, even with the text
// it already shows; the speed arrives ten times a second, mostly unchanged.
void setTextIfChanged(CEGUI::Window* label, const CEGUI::String& text) {
  if (label && label->getText() != text) label->setText(text);
}

}  // namespace

InventoryWindow::InventoryWindow(std::shared_ptr<framework::irrlicht::IrrUtils> utils,
                                 std::shared_ptr<HudReader> reader, bool videoCapture)
    : GuiWindow(kInventoryWindow),
      m_IrrUtils(std::move(utils)),
      m_Reader(std::move(reader)),
      m_VideoCapture(videoCapture),
      m_SlotViews(static_cast<std::size_t>(kColumns)) {}

InventoryWindow::~InventoryWindow() {
  // The subscriptions end here at the latest (scoped); the widgets stay
  // with the toolkit's window manager.
}

std::shared_ptr<InventoryWindow> InventoryWindow::self() {
  return std::static_pointer_cast<InventoryWindow>(getSelf());
}

void InventoryWindow::onGui(std::function<void(InventoryWindow&)> call) {
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (!worker) return;
  // A report queued before the toolkit shut down finds the window's widgets
  // destroyed (its root gone with them): nothing is left to change.
  worker->invokeWhileAlive(std::weak_ptr<InventoryWindow>(self()), [call = std::move(call)](InventoryWindow& window) {
    if (window.getRootWindow()) call(window);
  });
}

CEGUI::Window* InventoryWindow::createWindow(const std::string& typeName) {
  return CEGUI::WindowManager::getSingleton().createWindow(typeName, "");
}

// ---------------------------------------------------------------- build

void InventoryWindow::build() {
  CEGUI::Window* root = getRootWindow();
  place(root, {0.0f, 0.0f}, {1.0f, 1.0f});
  // The HUD never takes the mouse from the scene beneath it.
  root->setMousePassThroughEnabled(true);
  if (m_VideoCapture) root->setAlpha(0.0f);

  registerInventoryWidgetTypes();
  CEGUI::WidgetLookManager& looks = CEGUI::WidgetLookManager::getSingleton();
  if (!looks.isWidgetLookAvailable("TaharezLook/InventoryItem"))
    looks.parseLookNFeelSpecificationFromFile(assets::guiInventoryLookFile);
  CEGUI::WindowFactoryManager& factories = CEGUI::WindowFactoryManager::getSingleton();
  if (!factories.isFalagardMappedType("TaharezLook/InventoryItem"))
    factories.addFalagardWindowMapping("TaharezLook/InventoryItem", InventoryItem::WidgetTypeName,
                                       "TaharezLook/InventoryItem", InventoryItemRenderer::TypeName);

  m_Receiver = static_cast<InventoryReceiver*>(
      CEGUI::WindowManager::getSingleton().createWindow(InventoryReceiver::WidgetTypeName, ""));
  root->addChild(m_Receiver);
  if (!m_VideoCapture) {
    place(m_Receiver, {0.3f, 0.95f}, {0.4f, 0.05f});
    m_Receiver->setGridSize(m_NumColumns, 1);
    m_Receiver->setUserString("BlockImage", "TaharezLook/GenericBrush");
  }
  // The bar and its items are drawn into a texture of their own and redrawn
  // only when something in them changes: each frame then draws one quad
  // for the bar instead of one batch per item, count and cell.
  m_Receiver->setUsingAutoRenderingSurface(true);

  m_ExperienceLabel = createStaticText(true);
  m_ExperienceLabel->setText(getText(TEXT_XP) + ": 0");
  place(m_ExperienceLabel, {0.01f, 0.02f}, {0.13f, 0.05f});
  m_ExperienceLabel->setAlpha(0.3f);
  setHorzCentred(m_ExperienceLabel);
  setVertCentred(m_ExperienceLabel);
  root->addChild(m_ExperienceLabel);

  // Attached only while there is a text to show.
  m_HelpTextLabel = createStaticText(true);
  place(m_HelpTextLabel, {0.35f, 0.8f}, {0.3f, 0.04f});
  m_HelpTextLabel->setAlpha(0.65f);
  setWordWrapCentred(m_HelpTextLabel);
  setVertCentred(m_HelpTextLabel);

  m_SpeedLabel = createStaticText(true);
  m_SpeedLabel->setText("0.0");
  place(m_SpeedLabel, {0.9f, 0.9f}, {0.08f, 0.08f});
  m_SpeedLabel->setAlpha(0.3f);
  setHorzCentred(m_SpeedLabel);
  setVertCentred(m_SpeedLabel);
  root->addChild(m_SpeedLabel);

  setInputMapper(std::make_shared<InventoryWindowInput>(getProcessing(), getWorker(), m_Reader));
  buildStatusPanel();
  subscribe();
}

void InventoryWindow::subscribe() {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  const std::weak_ptr<InventoryWindow> weak = self();
  // Each handler holds the window weakly and keeps its connection both in
  // the window's list (cut at shutdown) and in a scoped handle (cut when the
  // window goes, whichever comes first).
  auto keep = [&](boost::signals2::connection connection) {
    keepConnection(connection);
    m_Subscriptions.emplace_back(connection);
  };
  framework::MessageDispatcher& bus = processing->getDispatcher();
  using namespace framework::messages;
  // The experience label carries the word for experience points and the
  // hints their words: both follow a change of language at once, with the
  // total and whatever else they show.
  addLanguageChangeListener([weak] {
    if (const auto window = weak.lock()) window->onGui([](InventoryWindow& alive) { alive.followLanguage(); });
  });
  keep(bus.connect<ExperienceTotalMessage>([weak](const ExperienceTotalMessage& m) {
    if (const auto window = weak.lock()) window->onSetExperience(m.getValue());
  }));
  keep(bus.connect<SpeedReportMessage>([weak](const SpeedReportMessage& m) {
    if (const auto window = weak.lock()) window->onSpeed(m.getValue());
  }));
  keep(bus.connect<UpdateInventoryWindowCountMessage>([weak](const UpdateInventoryWindowCountMessage& m) {
    if (const auto window = weak.lock()) window->onUpdateInventoryWindowCount(m);
  }));
  keep(bus.connect<SelectedSlotMessage>([weak](const SelectedSlotMessage& m) {
    if (const auto window = weak.lock()) window->onSelectedSlot(m.getSignedId());
  }));
  keep(bus.connect<ShowHintMessage>([weak](const ShowHintMessage& m) {
    if (const auto window = weak.lock()) window->onHelpText(m.getKey(), m.getText());
  }));
  keep(bus.connect<WithdrawHintMessage>([weak](const WithdrawHintMessage& m) {
    if (const auto window = weak.lock()) window->onRemoveHelpText(m.getKey());
  }));
  keep(bus.connect<BuddyNumberMessage>([weak](const BuddyNumberMessage& m) {
    if (const auto window = weak.lock()) window->onBuddyNumber(m.getCount());
  }));
  keep(bus.connect<PlayerFuelMessage>([weak](const PlayerFuelMessage& m) {
    if (const auto window = weak.lock()) window->onEnergy(m.getValue(), m.getMaximum());
  }));
  keep(bus.connect<PlayerHealthMessage>([weak](const PlayerHealthMessage& m) {
    if (const auto window = weak.lock()) window->onHealth(m.getValue(), m.getMaximum());
  }));
  keep(bus.connect<PlayerStrengthMessage>([weak](const PlayerStrengthMessage& m) {
    if (const auto window = weak.lock()) window->onStrength(m.getValue(), m.getMaximum());
  }));
}

// ---------------------------------------------------------------- show, frame

void InventoryWindow::takeBackGrid() {
  if (m_Receiver && getRootWindow() && m_Receiver->getParent() != getRootWindow()) getRootWindow()->addChild(m_Receiver);
}

void InventoryWindow::onShow() {
  takeBackGrid();
  // While the HUD is up the mouse steers the view and no cursor is drawn.
  sendToGame(GuiMouseCursorMessage(false, true));
}

void InventoryWindow::onHide() { sendToGame(GuiMouseCursorMessage(true, false)); }

void InventoryWindow::onFrame() {
  // The bars' progress and colours are the toolkit's: the step runs on the
  // GUI worker, and a frame whose step is still queued adds none.
  if (m_BlinkQueued.exchange(true)) return;
  const std::shared_ptr<framework::Worker> worker = getWorker();
  const double now = framework::getElapsedSeconds();
  if (!worker || !worker->postWhileAlive(std::weak_ptr<InventoryWindow>(self()), [now](InventoryWindow& window) {
        window.m_BlinkQueued.store(false);
        window.blinkBars(now);
      }))
    m_BlinkQueued.store(false);
}

void InventoryWindow::blinkBars(double now) {
  blinkBar(m_EnergyBar, now);
  blinkBar(m_HealthBar, now);
  blinkBar(m_StrengthBar, now);
}

// ---------------------------------------------------------------- labels

void InventoryWindow::onSelectedSlot(std::int32_t index) {
  onGui([index](InventoryWindow& window) {
    for (std::size_t i = 0; i < window.m_SlotViews.size(); ++i) {
      const SlotView& view = window.m_SlotViews[i];
      if (view.shownCount == 0 || !view.itemWidget) continue;
      view.itemWidget->setAlpha(static_cast<std::int32_t>(i) == index ? 1.0f : 0.5f);
    }
  });
}

void InventoryWindow::onSetExperience(std::int32_t total) {
  m_ExperienceTotal.store(total);
  onGui([](InventoryWindow& window) { window.relabelExperience(); });
}

void InventoryWindow::relabelExperience() {
  char number[32];
  std::snprintf(number, sizeof number, ": %2i", m_ExperienceTotal.load());
  setTextIfChanged(m_ExperienceLabel, getText(TEXT_XP) + number);
}

void InventoryWindow::followLanguage() {
  relabelExperience();
  refreshHelpTextLabel();
}

void InventoryWindow::onSpeed(double speed) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", speed);
  onGui([label = std::string(text)](InventoryWindow& window) {
    setTextIfChanged(window.m_SpeedLabel, label);
  });
}

void InventoryWindow::onHelpText(std::int32_t key, const std::string& utf8) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_HelpTexts[key] = utf8;
  }
  refreshHelpTextLabel();
}

void InventoryWindow::onRemoveHelpText(std::int32_t key) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_HelpTexts.erase(key);
  }
  refreshHelpTextLabel();
}

void InventoryWindow::refreshHelpTextLabel() {
  std::map<std::int32_t, std::string> texts;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    texts = m_HelpTexts;
  }
  // Rendered on the GUI thread, where the language changes: a hint made just
  // before a change and shown just after it comes in the new language too.
  onGui([texts = std::move(texts)](InventoryWindow& window) {
    CEGUI::Window* label = window.m_HelpTextLabel;
    if (!label) return;
    if (label->getParent()) label->getParent()->removeChild(label);
    if (texts.empty()) return;
    const HintLines stacked = stackHints(texts, kHelpCharactersPerLine);
    label->setText(stacked.text);
    // A new height; the place stays.
    label->setSize(CEGUI::USize(
        CEGUI::UDim(0.3f, 0.0f), CEGUI::UDim(static_cast<float>(stacked.lines) * kHelpLineHeight + kHelpLabelMargin, 0.0f)));
    window.getRootWindow()->addChild(label);
  });
}

}  // namespace grelk::gui
