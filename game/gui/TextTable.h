#pragma once
// The game's text table as the widget toolkit's strings, and the windows
// that show a text of it and follow a change of language. The table itself
// (UTF-8 rows, the current language) sits below the screen, in
// game/texts/LanguageTable.h, which this header brings along; texts reach
// the toolkit only here.
//
// Data flow: the program entry calls loadTexts with "LanguageChosen" of
// "settings.cfg" before any window or worker exists (the toolkit's strings
// are made from the rows once, then read-only on any thread). Widgets that show one
// fixed text are recorded by setWindowText and relabelled (on the GUI
// thread) when the language changes; language listeners (the item
// registry's names) run after every relabelling.
#include <CEGUI/String.h>

#include <cstdint>
#include <functional>
#include <string>

#include "game/texts/LanguageTable.h"
#include "game/texts/Texts.h"

namespace CEGUI {
class Window;
}

namespace grelk {

// Makes the toolkit's strings of both languages once; later calls change
// nothing.
void initTexts();
// The text of `id` in the current language as the toolkit's string; the
// empty text for an id outside the table and for any language other than 1
// and 2.
CEGUI::String getText(Texts id);
// UTF-8 (a hint's text, a world's name) as the toolkit's string.
CEGUI::String toolkitString(const std::string& utf8);

// Stores the language, then relabels every recorded window.
void setLanguage(std::int32_t language);
// Records the window with the id (again: the later id holds) and sets its
// text. On the GUI thread.
void setWindowText(Texts id, CEGUI::Window* window);
// Sets every recorded window's text again, then runs the listeners in the
// order they were added. On the GUI thread.
void relabelWindows();
// A listener stays for the process unless removed by the number it was
// given (0 for no listener); those of short-lived parts (a game's red
// experience text) remove theirs when they go.
using LanguageListenerId = std::uint64_t;
LanguageListenerId addLanguageChangeListener(std::function<void()> listener);
void removeLanguageChangeListener(LanguageListenerId id);

// At start-up: the tables filled and the chosen language applied.
void loadTexts(std::int32_t languageChosen);

}  // namespace grelk
