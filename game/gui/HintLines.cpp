/*
 * Joins keyed hints into one label text and estimates its line count for sizing the label.
 */
#include "game/gui/HintLines.h"

#include "game/gui/TextTable.h"

namespace grelk::gui {

HintLines stackHints(const std::map<std::int32_t, std::string>& hints, std::size_t charactersPerLine) {
  HintLines stacked;
  for (const auto& [key, utf8] : hints) {
    const CEGUI::String hint = toolkitString(inCurrentLanguage(key, utf8));
    stacked.text += hint;
    stacked.text += "\n";
    // With 30 a line, 65 characters count as 3 lines, exactly 30 as 2.
    stacked.lines += hint.length() / charactersPerLine + 1;
  }
  return stacked;
}

}  // namespace grelk::gui
