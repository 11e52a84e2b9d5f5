/*
 * Looks up texts by id and language, and moves a text already shown into the current language. The
 * language is one atomic number shared by all threads and read again at each lookup, so a stored
 * change takes effect with the next call.
 */
#include "game/texts/LanguageTable.h"

#include <atomic>

#include "game/texts/TextTableRows.h"

namespace grelk {

namespace {

// English until a language is stored. Relaxed access is enough because no other data is published
// along with the number.
std::atomic<std::int32_t>& currentLanguage() {
  static std::atomic<std::int32_t> language{kLanguageEnglishText};
  return language;
}

}  // namespace

const char* textRow(Texts id, std::int32_t language) {
  if (id < 0 || id >= kTextCount) return "";
  const auto row = static_cast<std::size_t>(id);
  switch (language) {
    case kLanguageEnglishText:
      return text_rows::kEnglish[row];
    case kLanguageRussianText:
      return text_rows::kRussian[row];
    default:
      return "";
  }
}

std::string getUtf8Text(Texts id) { return textRow(id, getLanguage()); }

std::int32_t getLanguage() { return currentLanguage().load(std::memory_order_relaxed); }

void storeLanguage(std::int32_t language) { currentLanguage().store(language, std::memory_order_relaxed); }

// If a row were "Fly" in English and "Лети" in Russian, "Fly: F" would become "Лети: F". Only the
// first occurrence is replaced.
std::string inCurrentLanguage(std::int32_t id, const std::string& utf8) {
  if (id <= TEXT_EMPTY || id >= kTextCount) return utf8;
  const auto text = static_cast<Texts>(id);
  const std::int32_t current = getLanguage();
  const std::string wanted = textRow(text, current);
  // Already in the current language (or no language at all): as it is.
  if (wanted.empty() || utf8.find(wanted) != std::string::npos) return utf8;
  for (const std::int32_t language : {kLanguageEnglishText, kLanguageRussianText}) {
    const std::string row = textRow(text, language);
    // An empty row must be skipped: find would match it at position 0 and the wanted text would be
    // put in front.
    if (language == current || row.empty()) continue;
    const std::size_t at = utf8.find(row);
    if (at == std::string::npos) continue;
    std::string shown = utf8;
    shown.replace(at, row.size(), wanted);
    return shown;
  }
  return utf8;
}

}  // namespace grelk
