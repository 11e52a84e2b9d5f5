#include "game/gui/EnergyWidget.h"

#include <CEGUI/Window.h>

#include "game/gui/WidgetPlacement.h"

namespace grelk::gui {

void EnergyWidget::addLine(CEGUI::Window* label, CEGUI::Window* value) {
  m_Lines.push_back(std::make_shared<LineWidget>(LineWidget{label, value}));
  if (m_Container) {
    m_Container->addChild(label);
    m_Container->addChild(value);
  }
  layoutLines();
}

void EnergyWidget::layoutLines() {
  if (m_Lines.empty()) return;
  const float step = static_cast<float>(0.8 / static_cast<double>(m_Lines.size()));
  for (std::size_t i = 0; i < m_Lines.size(); ++i) {
    const float top = static_cast<float>(0.1 + static_cast<double>(i) * step);
    const LineWidget& line = *m_Lines[i];
    // The label column holds the longest name of both languages
    // ("Помощники") at the smallest window the game allows.
    place(line.label, {0.02f, top}, {0.46f, step});
    place(line.value, {0.49f, top}, {0.5f, step});
  }
}

}  // namespace grelk::gui
