/*
 * Sorts the toolkit's log events by exact level: Errors and Warnings become game log lines, and
 * other levels are dropped.
 */
#include "game/gui/ToolkitLog.h"

#include "framework/platform/Logging.h"

namespace grelk::gui {

void ToolkitLog::logEvent(const CEGUI::String& message, CEGUI::LoggingLevel level) {
  if (level == CEGUI::Errors) GRELK_ERROR("Widget toolkit: " << message.c_str());
  else if (level == CEGUI::Warnings) GRELK_WARN("Widget toolkit: " << message.c_str());
}

void ToolkitLog::setLogFilename(const CEGUI::String&, bool) {}

}  // namespace grelk::gui
