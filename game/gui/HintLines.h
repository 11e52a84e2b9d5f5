#pragma once
// The tutorial hints a window shows, stacked into one label's text: the
// hints kept as they were sent (UTF-8 under their keys, each key the hint's
// text id), rendered in the current language when the label is filled, so
// that a hint on screen follows a change of language with whatever typed or
// numeric content it carries (inCurrentLanguage, game/texts). The head-up
// display and the explore window fill their hint labels with it, on the GUI
// thread.
#include <CEGUI/String.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace grelk::gui {

struct HintLines {
  CEGUI::String text;     // every hint in key order, each ended by a line break
  std::size_t lines = 0;  // the lines they take, wrapped as the label wraps them
};

// `charactersPerLine`: about as many as the label shows on one line.
HintLines stackHints(const std::map<std::int32_t, std::string>& hints, std::size_t charactersPerLine);

}  // namespace grelk::gui
