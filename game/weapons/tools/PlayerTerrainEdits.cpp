/*
 * Keeps one process-wide set of replaceable edit functions and forwards the two public calls to
 * it. Both go through run, which picks the function by member pointer and warns when it is empty.
 */
#include "game/weapons/tools/PlayerTerrainEdits.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "framework/platform/Logging.h"

namespace grelk {

namespace PlayerTerrainEdits_cpp {

// Function-local statics are built on first use, so a call during static initialisation still
// finds them ready.
std::mutex& lock() {
  static std::mutex guard;
  return guard;
}
PlayerTerrainEdits& edits() {
  static PlayerTerrainEdits set;
  return set;
}
std::atomic<bool>& missingSaid() {
  static std::atomic<bool> said{false};
  return said;
}

using Edit = std::function<void(framework::Entity&)>;

// Called outside the lock: an edit sends messages.
void run(Edit PlayerTerrainEdits::*which, framework::Entity& player) {
  // A copy, so a set swapped in meanwhile cannot destroy the function while it runs.
  Edit edit;
  {
    std::lock_guard<std::mutex> guard(lock());
    edit = edits().*which;
  }
  if (edit) {
    edit(player);
    return;
  }
  if (!missingSaid().exchange(true)) GRELK_WARN("The player's terrain edits are not connected; the drill digs nothing");
}

}  // namespace PlayerTerrainEdits_cpp

PlayerTerrainEdits setPlayerTerrainEdits(PlayerTerrainEdits edits) {
  using namespace PlayerTerrainEdits_cpp;
  std::lock_guard<std::mutex> guard(lock());
  // The qualified name is needed because the parameter hides the function edits. After the swap
  // the parameter holds the previous set, which is returned.
  std::swap(PlayerTerrainEdits_cpp::edits(), edits);
  // A new set may be empty again, so the warning may be given once more.
  missingSaid().store(false);
  return edits;
}

void editTerrainAtAimPoint(framework::Entity& player) {
  PlayerTerrainEdits_cpp::run(&PlayerTerrainEdits::atAimPoint, player);
}

void editTerrainAtHitPoint(framework::Entity& player) {
  PlayerTerrainEdits_cpp::run(&PlayerTerrainEdits::atHitPoint, player);
}

}  // namespace grelk
