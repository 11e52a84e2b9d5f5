/*
 * Holds one blast maker for the whole program and passes each request to it, or warns and returns
 * false when there is none.
 */
#include "game/items/BlastRequest.h"

#include <atomic>
#include <utility>

#include "framework/platform/Logging.h"
#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace blast_request {

// A function-local static is built on first use, so a maker can be set even during static
// initialisation.
ReplaceableHook<BlastMaker>& maker() {
  static ReplaceableHook<BlastMaker> hook;
  return hook;
}

std::atomic<bool>& toldMissing() {
  static std::atomic<bool> told{false};
  return told;
}

}  // namespace blast_request

BlastMaker setBlastMaker(BlastMaker maker) {
  // A maker set or taken back: the next missing one is reported again.
  blast_request::toldMissing().store(false);
  return blast_request::maker().exchange(std::move(maker));
}

bool requestBlast(const framework::Entity& source, double radius, const ExplosionTypePtr& type) {
  // A local copy, so replacing the maker meanwhile does not disturb this call.
  const BlastMaker maker = blast_request::maker().get();
  if (!maker) {
    // exchange returns the old value, so of several threads only one logs.
    if (!blast_request::toldMissing().exchange(true))
      GRELK_WARN("The explosions are missing: an item that blows up leaves without its blast");
    return false;
  }
  maker(source, radius, type);
  return true;
}

}  // namespace grelk
