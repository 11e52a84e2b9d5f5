#pragma once
// The game controller: once per entity frame, on "ProcessingWorker", it
// reads every connected pad and sends that pad's six reports through the
// Processing: D-pad (240), sticks (241), triggers (242), buttons held (243),
// pressed (245) and released (244), pad 0 first. Sticks and triggers are
// shaped (StickShaping.h). Each pad has its own record of the buttons it
// held at the last poll, so one pad's buttons never make edges on another.
#include <array>
#include <memory>

#include "framework/interfaces/GameController.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/platform/PadState.h"

namespace framework {
class Processing;
}

namespace framework::input {

class XInputController : public GameController {
 public:
  // The pads come from `pads`; the reports go to `target` while it lives.
  XInputController(const std::shared_ptr<Processing>& target, std::shared_ptr<platform::PadReader> pads);

  // A controller on the system's pads (evdev), as the Processing's init
  // stage makes it.
  static std::shared_ptr<GameController> createShared(const std::shared_ptr<Processing>& target);

  void poll() override;

 private:
  void sendPadMessages(Processing& target, int pad, const platform::PadState& state);
  void sendReleaseOfLostPad(Processing& target, int pad);

  std::weak_ptr<Processing> m_Target;
  std::shared_ptr<platform::PadReader> m_Pads;
  std::array<GameControllerButtons, platform::kMaxPads> m_Previous{};
  std::array<bool, platform::kMaxPads> m_Connected{};
};

// The ten button flags of a pad's button word.
GameControllerButtons buttonsOf(std::uint16_t buttonWord);

// The controller the Processing's init stage makes from now on: the
// system's pads. The game calls it once at start-up.
void useSystemGamePads();

}  // namespace framework::input
