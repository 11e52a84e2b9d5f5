/*
 * Builds the callback that carries the sky dome's sun position to the render thread.
 */
#include "game/app/GraphicsSun.h"

#include "framework/Worker.h"
#include "game/graphics/Graphics.h"

namespace grelk {

SkyDome::SunWriter graphicsSun(std::weak_ptr<Graphics> graphics) {
  // The capture is weak, so a dome that keeps this writer does not keep the Graphics alive.
  return [graphics](const framework::Vector4d& position) {
    const std::shared_ptr<Graphics> alive = graphics.lock();
    if (!alive) return;
    const std::shared_ptr<framework::Worker> renderThread = alive->getWorker();
    if (!renderThread || renderThread->isStopped()) return;
    renderThread->postWhileAlive(alive, [position](Graphics& graphics) { graphics.placeSunLight(position); });
  };
}

}  // namespace grelk
