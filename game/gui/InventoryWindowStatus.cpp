// The status panel of the inventory window: the buddies line and the three
// bars (energy, health, strength) at the bottom left, and their handlers.
#include <CEGUI/CEGUI.h>

#include <cmath>
#include <string>

#include "framework/platform/Logging.h"
#include "game/gui/EnergyWidget.h"
#include "game/gui/InventoryWindow.h"
#include "game/gui/WidgetPlacement.h"
#include "game/gui/TextTable.h"

namespace grelk::gui {

namespace {

const char* const kLabelFont = "DejaVuSerif-10";
const char* const kLabelFontFile = "DejaVuSans.ttf";
// The default font's line height, in pixels, when the labels' font is missing.
constexpr float kFallbackLineHeight = 20.0f;

// The labels' font, made once for the toolkit; null (the default font
// stays) when the font file cannot be read.
CEGUI::Font* labelFont() {
  CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
  if (fonts.isDefined(kLabelFont)) return &fonts.get(kLabelFont);
  try {
    return &fonts.createFreeTypeFont(kLabelFont, 12.0f, true, kLabelFontFile, "", CEGUI::ASM_Disabled,
                                     CEGUI::Sizef(640.0f, 480.0f));
  } catch (const CEGUI::Exception& e) {
    GRELK_WARN("The status panel's font " << kLabelFont << " could not be made: " << e.what());
    return nullptr;
  }
}

}  // namespace

CEGUI::Window* InventoryWindow::makeStatusLabel(std::int32_t textId) {
  CEGUI::Window* label = createStaticText(false);
  setWindowText(static_cast<Texts>(textId), label);
  if (CEGUI::Font* font = labelFont()) label->setFont(font);
  setNoFrame(label);
  setNoBackground(label);
  return label;
}

void InventoryWindow::addBarLine(std::int32_t textId, BlinkingBar (*makeBar)(CEGUI::Window*), BlinkingBar& bar) {
  CEGUI::Window* label = makeStatusLabel(textId);
  CEGUI::Window* widget = createProgressBar();
  // The colour sets are not applied yet: until a bar first leaves an alert
  // phase it shows the skin's own colours.
  bar = makeBar(widget);
  m_EnergyWidget->addLine(label, widget);
}

void InventoryWindow::buildStatusPanel() {
  CEGUI::Window* container = createDefaultWindow();
  m_EnergyWidget = std::make_shared<EnergyWidget>(container);
  container->addChild(createSimplePanel());
  // Wide enough for the labels in every language; the item bar starts at
  // 0.3.
  place(container, {0.0f, 0.88f}, {0.28f, 0.12f});
  // Kept to the bottom edge and never shorter than its four lines of the
  // labels' font: at the smallest windows an eighth of the height cut the
  // labels off at the bottom. The lines share 0.8 of the panel.
  container->setVerticalAlignment(CEGUI::VA_BOTTOM);
  container->setYPosition(CEGUI::UDim(0.0f, 0.0f));
  const CEGUI::Font* font = labelFont();
  const float lineHeight = font ? font->getLineSpacing() : kFallbackLineHeight;
  container->setMinSize(CEGUI::USize(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, std::ceil(lineHeight * 4.0f / 0.8f))));
  // Cached in a texture of its own like the item bar: its lines change a
  // few times a second at most.
  container->setUsingAutoRenderingSurface(true);
  getRootWindow()->addChild(container);

  CEGUI::Window* buddiesLabel = makeStatusLabel(TEXT_BUDDIES);
  CEGUI::Window* buddies = createStaticText(false);
  setNoFrame(buddies);
  setNoBackground(buddies);
  setHorzCentred(buddies);
  buddies->setText("0");
  m_EnergyWidget->addLine(buddiesLabel, buddies);
  m_BuddiesLabel = buddies;

  addBarLine(TEXT_ENERGY, &makeEnergyBar, m_EnergyBar);
  addBarLine(TEXT_HEALTH, &makeHealthBar, m_HealthBar);
  addBarLine(TEXT_STRENGTH, &makeStrengthBar, m_StrengthBar);
}

void InventoryWindow::onBuddyNumber(std::int32_t count) {
  const std::string text = std::to_string(count);
  onGui([text](InventoryWindow& window) {
    if (window.m_BuddiesLabel) window.m_BuddiesLabel->setText(text);
  });
}

void InventoryWindow::setProgressOf(BlinkingBar InventoryWindow::*bar, double current, double maximum) {
  const float progress = barProgress(current, maximum);
  onGui([bar, progress](InventoryWindow& window) {
    if (auto* widget = dynamic_cast<CEGUI::ProgressBar*>((window.*bar).bar)) widget->setProgress(progress);
  });
}

void InventoryWindow::onEnergy(double current, double maximum) {
  setProgressOf(&InventoryWindow::m_EnergyBar, current, maximum);
}
void InventoryWindow::onHealth(double current, double maximum) {
  setProgressOf(&InventoryWindow::m_HealthBar, current, maximum);
}
void InventoryWindow::onStrength(double current, double maximum) {
  setProgressOf(&InventoryWindow::m_StrengthBar, current, maximum);
}

}  // namespace grelk::gui
