/*
 * Keeps the gains as numbers and renders them as lines of one static text widget, which hangs
 * under the HUD root only while it is visible. A new gain sets the text but leaves the widget
 * detached; the next refresh attaches it and starts the time, and a later one takes it off.
 * Nothing here runs by itself, so the text comes and goes only as refresh is called.
 */
#include "game/gui/ExperienceTextWindow.h"

#include <CEGUI/UDim.h>
#include <CEGUI/Window.h>

#include <cstdio>
#include <utility>

#include "game/gui/TextTable.h"
#include "game/player/hints/HintTimers.h"

namespace grelk {

ExperienceTextWindow::ExperienceTextWindow(std::shared_ptr<gui::GuiContext> gui)
    : m_Gui(std::move(gui)), m_LastChange(hints::now()) {}

std::string ExperienceTextWindow::formatPoints(std::int32_t points) {
  char line[32];
  // The longest result, "+ 2147483647 " with 13 characters, fits the buffer.
  std::snprintf(line, sizeof line, points > 0 ? "+ %1i " : "%1i ", static_cast<int>(points));
  return line + getUtf8Text(TEXT_XP_GAINED);
}

void ExperienceTextWindow::create() {
  if (m_HintWindow || !m_Gui) return;
  const CEGUI::Sizef screen = m_Gui->getScreenSize();
  const float width = screen.d_width * 0.125f;
  // Half the screen less half the box centres it: on a screen 1920 wide the box is 240 wide and x
  // is 840.
  const float x = screen.d_width * 0.5f - width * 0.5f;
  const float y = screen.d_height * 0.25f;
  m_HintWindow = m_Gui->createWindow("Vanilla/StaticText");
  // A placeholder: every gain sets its own text before the window shows.
  m_HintWindow->setText("+10");
  m_HintWindow->setArea(CEGUI::UVector2(CEGUI::UDim(0.0f, x), CEGUI::UDim(0.0f, y)),
                        CEGUI::USize(CEGUI::UDim(0.0f, width), CEGUI::UDim(0.0f, kHeight)));
  m_HintWindow->setProperty("TextColours", "tl:FFFF0000 tr:FFFF0000 bl:FFFF0000 br:FFFF0000");
  // Word-wrapped and centred both ways, by CEGUI 0.8's names for it (it
  // silently keeps left and top alignment for the older "WordWrapCentred"
  // and "VertCentred").
  m_HintWindow->setProperty("HorzFormatting", "WordWrapCentreAligned");
  m_HintWindow->setProperty("VertFormatting", "CentreAligned");
  m_HintWindow->setProperty("BackgroundEnabled", "false");
  m_HintWindow->setProperty("FrameEnabled", "false");
}

std::string ExperienceTextWindow::formatLines(const std::vector<std::int32_t>& points) {
  std::string lines;
  for (const std::int32_t gain : points) {
    if (!lines.empty()) lines += '\n';
    lines += formatPoints(gain);
  }
  return lines;
}

void ExperienceTextWindow::showExperience(std::int32_t points) {
  if (!m_HintWindow) return;
  // The earlier lines stay only while they are still on show.
  if (m_Shown.load())
    hide();
  else
    m_Points.clear();
  m_Points.push_back(points);
  // m_Detached is true on both paths above, so with this flag set the text is pending and the next
  // refresh attaches it.
  m_Shown.store(true);
  m_HintWindow->setText(toolkitString(formatLines(m_Points)));
}

void ExperienceTextWindow::relabel() {
  if (m_HintWindow && m_Shown.load()) m_HintWindow->setText(toolkitString(formatLines(m_Points)));
}

void ExperienceTextWindow::refresh() {
  if (!m_HintWindow) return;
  // An expired text goes first: hide clears m_Shown, so the block below does not attach it again
  // in the same call. A pending text is detached and skips the time check.
  if (!m_Detached && hints::wholeSecondsExceed(m_LastChange, 1)) hide();
  if (m_Shown.load() && m_Detached) {
    m_LastChange = hints::now();
    m_Detached = false;
    if (CEGUI::Window* root = m_Gui->getHudRoot()) root->addChild(m_HintWindow);
  }
}

void ExperienceTextWindow::hide() {
  if (!m_HintWindow) return;
  // A pending text has no parent yet, so only a widget really under the present root is removed.
  if (CEGUI::Window* root = m_Gui->getHudRoot(); root && m_HintWindow->getParent() == root)
    root->removeChild(m_HintWindow);
  m_LastChange = hints::now();
  m_Detached = true;
  m_Shown.store(false);
}

void ExperienceTextWindow::destroy() {
  if (!m_HintWindow) return;
  CEGUI::Window* window = m_HintWindow;
  m_HintWindow = nullptr;
  m_Shown.store(false);
  m_Detached = true;
  m_Gui->destroyWindow(window);
}

}  // namespace grelk
