#pragma once
// The game's text table in English (language 1) and Russian (language 2).
//
// Data flow: the program entry calls loadTexts with "LanguageChosen" of
// "settings.cfg" before any window or worker exists; from then on the two
// tables are read-only and getText answers on any thread in the current
// language. Widgets that show one fixed text are recorded by setWindowText
// and relabelled (on the GUI thread) when the language changes; language
// listeners (the item registry's names) run after every relabelling.
#include <CEGUI/String.h>

#include <cstdint>
#include <functional>

#include "game/texts/Texts.h"

namespace CEGUI {
class Window;
}

namespace grelk {

constexpr std::int32_t kLanguageEnglishText = 1;
constexpr std::int32_t kLanguageRussianText = 2;

// Fills both tables once; later calls change nothing.
void initTexts();
// The text of `id` in the current language; the empty text for an id
// outside the table and for any language other than 1 and 2.
CEGUI::String getText(Texts id);
// The current language (1 English, 2 Russian, anything else: no texts).
std::int32_t getLanguage();
// Stores the language, then relabels every recorded window.
void setLanguage(std::int32_t language);
// Records the window with the id (again: the later id holds) and sets its
// text. On the GUI thread.
void setWindowText(Texts id, CEGUI::Window* window);
// Sets every recorded window's text again, then runs the listeners in the
// order they were added. On the GUI thread.
void relabelWindows();
void addLanguageChangeListener(std::function<void()> listener);

// At start-up: the tables filled and the chosen language applied.
void loadTexts(std::int32_t languageChosen);

}  // namespace grelk
