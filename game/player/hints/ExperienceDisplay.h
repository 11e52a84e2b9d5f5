#pragma once
// Where the player's experience gains and spends are shown: the red text
// over the HUD, which the screen side makes (game/gui/ExperienceTextDisplay).
// The hint host makes one when a new game begins, hands it every gain and
// asks it to refresh each entity frame; the hints know no window. The
// program entry plugs the maker in (game/app, GameContent); until it does,
// and when the maker makes nothing (no GUI), gains show nothing.
//
// Threads: show comes from any thread, refresh from "ProcessingWorker",
// release once from whichever thread stops the host; the display queues its
// window work to its own thread.
#include <cstdint>
#include <functional>
#include <memory>

namespace grelk {

class ExperienceDisplay {
 public:
  virtual ~ExperienceDisplay() = default;
  // A gain (positive) or spend of points.
  virtual void show(std::int32_t points) = 0;
  // Once an entity frame: a pending line shows, an old one goes.
  virtual void refresh() = 0;
  // The host has stopped: the display takes its window away. Once.
  virtual void release() = 0;
};

using ExperienceDisplayMaker = std::function<std::shared_ptr<ExperienceDisplay>()>;

// Puts the process's maker in place and returns the one set before.
ExperienceDisplayMaker setExperienceDisplayMaker(ExperienceDisplayMaker maker);
// A display from the process's maker, or none.
std::shared_ptr<ExperienceDisplay> makeExperienceDisplay();

}  // namespace grelk
