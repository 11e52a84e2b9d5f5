/*
 * Keeps the interface texts in both languages and a record of the windows that show them.
 * initTexts must run before the first getText, since until then the tables hold only empty
 * strings. setWindowText records a window with its text id, and setLanguage stores the new
 * language and then writes the recorded windows again, so callers need not track which labels to
 * change.
 */
#include "game/gui/TextTable.h"

#include <CEGUI/Window.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace grelk {

namespace text_table {

using Table = std::array<CEGUI::String, kTextCount>;

struct Tables {
  Table english;
  Table russian;
};

// Filled once, read-only afterwards: call_once makes every later caller of
// initTexts see the filled tables, and the workers start after it.
Tables& tables() {
  static Tables filled;
  return filled;
}
std::once_flag& filledFlag() {
  static std::once_flag flag;
  return flag;
}

// Each text lands at the index of its id, so getText can fetch it without a search.
Table fromRows(std::int32_t language) {
  Table table;
  for (std::int32_t id = 0; id < kTextCount; ++id)
    table[static_cast<std::size_t>(id)] = toolkitString(textRow(static_cast<Texts>(id), language));
  return table;
}

// The windows that follow a change of language, and the listeners. The lock
// is never held while a window is changed or a listener runs, so a listener
// may record windows or add listeners itself.
struct Relabelling {
  std::mutex lock;
  std::map<CEGUI::Window*, Texts> windows;
  std::vector<std::pair<LanguageListenerId, std::function<void()>>> listeners;
  LanguageListenerId lastId = 0;
};
Relabelling& relabelling() {
  static Relabelling registry;
  return registry;
}

// A destroyed window must never be relabelled: its entry goes with it.
bool forgetWindow(const CEGUI::EventArgs& args) {
  auto* window = static_cast<const CEGUI::WindowEventArgs&>(args).window;
  std::lock_guard<std::mutex> lock(relabelling().lock);
  relabelling().windows.erase(window);
  return false;
}

}  // namespace text_table

void initTexts() {
  std::call_once(text_table::filledFlag(), [] {
    text_table::tables().english = text_table::fromRows(kLanguageEnglishText);
    text_table::tables().russian = text_table::fromRows(kLanguageRussianText);
  });
}

CEGUI::String getText(Texts id) {
  // Valid ids run from 0 to kTextCount - 1; others give an empty string instead of an index
  // outside the array.
  if (id < 0 || id >= kTextCount) return CEGUI::String();
  switch (getLanguage()) {
    case kLanguageEnglishText:
      return text_table::tables().english[static_cast<std::size_t>(id)];
    case kLanguageRussianText:
      return text_table::tables().russian[static_cast<std::size_t>(id)];
    default:
      return CEGUI::String();
  }
}

CEGUI::String toolkitString(const std::string& utf8) {
  return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(utf8.c_str()));
}

void setLanguage(std::int32_t language) {
  // Stored first, because relabelWindows reads each text through getText, which asks for the
  // current language.
  storeLanguage(language);
  relabelWindows();
}

void setWindowText(Texts id, CEGUI::Window* window) {
  if (!window) return;
  bool known = false;
  {
    std::lock_guard<std::mutex> lock(text_table::relabelling().lock);
    auto [entry, added] = text_table::relabelling().windows.insert_or_assign(window, id);
    known = !added;
  }
  // One subscription per window: recording the same window again only replaces its id. Destruction
  // erases the entry, so a later window at the same address counts as new and is subscribed again.
  if (!known)
    window->subscribeEvent(CEGUI::Window::EventDestructionStarted,
                           CEGUI::Event::Subscriber(&text_table::forgetWindow));
  window->setText(getText(id));
}

void relabelWindows() {
  std::map<CEGUI::Window*, Texts> windows;
  std::vector<std::pair<LanguageListenerId, std::function<void()>>> listeners;
  {
    std::lock_guard<std::mutex> lock(text_table::relabelling().lock);
    windows = text_table::relabelling().windows;
    listeners = text_table::relabelling().listeners;
  }
  for (const auto& [window, id] : windows) window->setText(getText(id));
  // Listeners run after the windows, so they find the new labels in place. They come from a copy,
  // so one added or removed during this pass counts only from the next change.
  for (const auto& [id, listener] : listeners) listener();
}

LanguageListenerId addLanguageChangeListener(std::function<void()> listener) {
  if (!listener) return 0;
  std::lock_guard<std::mutex> lock(text_table::relabelling().lock);
  // Counting starts at 1, which leaves 0 free to mean that no listener was added.
  const LanguageListenerId id = ++text_table::relabelling().lastId;
  text_table::relabelling().listeners.emplace_back(id, std::move(listener));
  return id;
}

void removeLanguageChangeListener(LanguageListenerId id) {
  std::lock_guard<std::mutex> lock(text_table::relabelling().lock);
  auto& listeners = text_table::relabelling().listeners;
  // An id that is not in the list, 0 included, removes nothing.
  listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                 [id](const auto& listener) { return listener.first == id; }),
                  listeners.end());
}

void loadTexts(std::int32_t languageChosen) {
  initTexts();
  setLanguage(languageChosen);
}

}  // namespace grelk
