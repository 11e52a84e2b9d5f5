#pragma once
// The rows of the text table, one UTF-8 literal per text id in each
// language; LanguageTable.cpp turns them into the toolkit's strings once.
#include <array>

#include "game/texts/Texts.h"

namespace grelk::text_rows {

extern const std::array<const char*, kTextCount> kEnglish;
extern const std::array<const char*, kTextCount> kRussian;

}  // namespace grelk::text_rows
