#include "game/texts/LanguageTable.h"

#include <atomic>

#include "game/texts/TextTableRows.h"

namespace grelk {

namespace {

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

}  // namespace grelk
