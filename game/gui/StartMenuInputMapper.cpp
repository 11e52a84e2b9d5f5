/*
 * Calls one of two callbacks when C or X is released and ignores every other key event; the
 * creator supplies what each one does.
 */
#include "game/gui/StartMenuInputMapper.h"

#include <utility>

namespace grelk::gui {

StartMenuInputMapper::StartMenuInputMapper(std::shared_ptr<framework::Processing> processing,
                                           std::shared_ptr<void> handle, std::function<void()> onContinue,
                                           std::function<void()> onExit)
    : InputMapper(std::move(processing), std::move(handle)),
      m_OnContinue(std::move(onContinue)),
      m_OnExit(std::move(onExit)) {}

// Detached here, while both callbacks still exist: the members are destroyed as soon as this body
// ends.
StartMenuInputMapper::~StartMenuInputMapper() { detach(); }

void StartMenuInputMapper::onKey(const framework::messages::KeyMessage& message) {
  if (message.isPressed() || message.isRepeat()) return;
  if (message.getKey() == kKeyC && m_OnContinue) m_OnContinue();
  else if (message.getKey() == kKeyX && m_OnExit) m_OnExit();
}

}  // namespace grelk::gui
