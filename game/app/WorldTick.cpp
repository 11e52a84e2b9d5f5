// The World tick: the game's main loop. Not a loop statement but a task on
// the World thread that does one frame and posts itself again at once, with
// no sleep: the frame rate is whatever the World thread achieves, and
// anything else queued there (stages, a game start, a stop pass) runs
// between two ticks.
//
// One tick: frame time, day factor (153), physics step (unless the menu
// paused the simulation), the grid following the player, one Graphics
// frame, one entity frame on "ProcessingWorker".
#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "game/app/World.h"
#include "game/graphics/Graphics.h"
#include "game/physics/Physics.h"

namespace grelk {

void World::scheduleTick() {
  if (!isRunning()) return;
  postToWorld([](World& world) { world.tick(); });
}

void World::tick() {
  Gamestate& state = Gamestate::get();
  if (state.isPaused() || !isRunning()) return;
  m_InTick = true;
  struct TickEnd {
    bool& inTick;
    ~TickEnd() { inTick = false; }
  } tickEnd{m_InTick};

  // Frame time from the monotonic clock: the program clock is settable (a
  // loaded world sets it, Graphics resets it) and would make a frame
  // thousands of seconds long, or negative, at those moments.
  const double now = m_Clock();
  const double frameSeconds = now - m_LastTickTime;
  m_LastTickTime = now;
  m_LastFrameSeconds.store(frameSeconds);
  state.setDeltaTime(frameSeconds);
  m_TickCount.fetch_add(1);

  const ProcessingPtr processing = getMessageService();
  if (processing) processing->send(framework::messages::DayfactorMessage(framework::getDayFactor()));

  if (!isSimulationPaused()) {
    if (const std::shared_ptr<Physics> physics = getPhysics()) {
      physics->step(frameSeconds);
      physics->postStep();
    }
  }

  if (m_Parts.followPlayer) {
    if (const EntityPtr player = state.getPlayer()) m_Parts.followPlayer(player->getPosition());
  }

  if (const std::shared_ptr<Graphics> graphics = getGraphics()) {
    graphics->frame();
    checkWindowClosed();
  }
  if (processing) processing->requestFrame();

  // The text carries its own line break; the logger drops it, so the log
  // shows no empty line after it.
  if (frameSeconds > kSlowFrameSeconds) GRELK_DEBUG("High last sec: " << frameSeconds << "\n");
  scheduleTick();
}

void World::checkWindowClosed() {
  if (m_WindowClosedSeen) return;
  const std::shared_ptr<Graphics> graphics = getGraphics();
  // The device reports a closed window only through its event pump; events
  // that arrive meanwhile reach the event receiver as in the frame's own.
  if (!graphics || !graphics->isWindowClosed()) return;
  m_WindowClosedSeen = true;
  GRELK_INFO("The game window was closed");
  onExitRequested();
}

}  // namespace grelk
