#pragma once
// The game's text table in English (language 1) and Russian (language 2):
// the text of an id in the player's language, as UTF-8. Below every window
// and free of the widget toolkit, so that the domain (the hints, the items)
// turns its text ids into texts without the screen; the toolkit's strings
// and the windows that follow a change of language are the GUI's
// (game/gui/TextTable.h, whose setLanguage stores the language here and then
// relabels them).
//
// Data flow: the rows are constant UTF-8 literals (TextTableRows.h); the
// program entry stores the chosen language before any window or worker
// exists, and from then on getUtf8Text answers on any thread in the current
// language.
#include <cstdint>
#include <string>

#include "game/texts/Texts.h"

namespace grelk {

constexpr std::int32_t kLanguageEnglishText = 1;
constexpr std::int32_t kLanguageRussianText = 2;

// The text of `id` in the language, as UTF-8; the empty text for an id
// outside the table and for any language other than 1 and 2.
const char* textRow(Texts id, std::int32_t language);
// The text of `id` in the current language, as UTF-8.
std::string getUtf8Text(Texts id);
// The current language (1 English, 2 Russian, anything else: no texts).
std::int32_t getLanguage();
// Stores the language; no window is relabelled (the GUI's setLanguage does
// that).
void storeLanguage(std::int32_t language);

// A text shown under a text id (a hint: the row of the id in the language
// of the moment it was made, with whatever typed or numeric content its
// sender put around it) in the current language: the row of the id in the
// other language replaced by the current one, the rest kept. A text that
// holds no row of the id, or a key outside the table, is returned as it is.
// The windows that show hints keep what they were sent and render it with
// this, so that a hint on screen follows a change of language.
std::string inCurrentLanguage(std::int32_t id, const std::string& utf8);

}  // namespace grelk
