#pragma once
// The widget toolkit's own log, turned into lines of the game's log: its
// errors and warnings only, and no "CEGUI.log" of its own (which would
// stop the toolkit, and so the game, in a folder it cannot write to).
// Made before the toolkit starts and dropped after it has gone.
#include <CEGUI/Logger.h>

namespace grelk::gui {

class ToolkitLog : public CEGUI::Logger {
 public:
  void logEvent(const CEGUI::String& message, CEGUI::LoggingLevel level) override;
  void setLogFilename(const CEGUI::String& filename, bool append) override;
};

}  // namespace grelk::gui
