#pragma once
// The start menu's keys: C continues, X exits. Only the release of a key
// acts (a held key repeats and must not fire twice), and only while the
// menu is shown (the window mutes its mapper when hidden).
#include <functional>
#include <memory>

#include "framework/input/InputMapper.h"

namespace grelk::gui {

class StartMenuInputMapper : public framework::input::InputMapper {
 public:
  // The engine's key codes of the two letters.
  static constexpr std::int32_t kKeyC = 67;
  static constexpr std::int32_t kKeyX = 88;

  StartMenuInputMapper(std::shared_ptr<framework::Processing> processing, std::shared_ptr<void> handle,
                       std::function<void()> onContinue, std::function<void()> onExit);
  ~StartMenuInputMapper() override;

  void update() override {}
  void onKey(const framework::messages::KeyMessage& message) override;

 private:
  std::function<void()> m_OnContinue;
  std::function<void()> m_OnExit;
};

}  // namespace grelk::gui
