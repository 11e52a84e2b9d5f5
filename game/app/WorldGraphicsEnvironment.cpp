/*
 * Answers what Graphics asks by locking the weak World pointer anew in each call that needs the
 * World, and falls back to a neutral value once the World is gone. The player, the world folder,
 * the running-game flag and the physics debug flag come straight from the game state instead. The
 * input and the menus are built with the makers in the World's parts, and setGui then hands the
 * finished menus to both the World and the game state.
 */
#include "game/app/WorldGraphicsEnvironment.h"

#include "framework/Gamestate.h"
#include "framework/input/KeyBindings.h"
#include "game/app/GameData.h"
#include "game/app/Settings.h"
#include "game/app/World.h"
#include "game/gui/GUI.h"
#include "game/input/DisplaySwitches.h"
#include "game/input/EventReceiver.h"
#include "game/input/EventReceiverKeyBindings.h"
#include "game/physics/Physics.h"

namespace grelk {

namespace {

// A game has been started or loaded. Asked afresh each time, of the game
// data the game state holds then.
bool isAGameRunning() {
  const std::shared_ptr<GameData> gameData = Gamestate::get().getGameData();
  // No game data at all counts as no game running.
  return gameData && gameData->isWorldActive();
}

}  // namespace

// Held weakly because the World owns this object: a strong pointer back would keep both alive for
// ever.
WorldGraphicsEnvironment::WorldGraphicsEnvironment(std::weak_ptr<World> world) : m_World(std::move(world)) {}

std::shared_ptr<framework::Processing> WorldGraphicsEnvironment::getProcessing() {
  if (const std::shared_ptr<World> world = m_World.lock()) return world->getMessageService();
  // Without a World, the message service the game state publishes is used instead.
  return Gamestate::get().getProcessing();
}

irr::video::E_DRIVER_TYPE WorldGraphicsEnvironment::getDriverType() {
  const std::shared_ptr<World> world = m_World.lock();
  // The fallback is the same driver that WorldParts starts with.
  return world ? world->getParts().driverType : irr::video::EDT_OPENGL;
}

std::shared_ptr<framework::Entity> WorldGraphicsEnvironment::getPlayer() { return Gamestate::get().getPlayer(); }

std::string WorldGraphicsEnvironment::getWorldFilePath(const std::string& fileName) {
  const std::shared_ptr<GameData> gameData = Gamestate::get().getGameData();
  // An empty text means there is no game data to build a path from.
  return gameData ? gameData->getWorldFilePath(fileName) : std::string();
}

bool WorldGraphicsEnvironment::isGameRunning() { return isAGameRunning(); }

bool WorldGraphicsEnvironment::isNoSkybox() {
  const std::shared_ptr<World> world = m_World.lock();
  // The options pointer is tested as well, so a World without options reads as the flag being off.
  return world && world->getOptions() && world->getOptions()->isNoSkybox();
}

bool WorldGraphicsEnvironment::isVideoCapture() {
  const std::shared_ptr<World> world = m_World.lock();
  return world && world->getOptions() && world->getOptions()->isVideoCapture();
}

bool WorldGraphicsEnvironment::isPhysicsDebugDrawing() { return Gamestate::get().isPhysicsDebugDraw(); }

void WorldGraphicsEnvironment::drawPhysicsDebug() {
  const std::shared_ptr<World> world = m_World.lock();
  // The pointer is a copy of the World's handle, so the Physics outlives this call even if the
  // World drops its own meanwhile.
  if (const std::shared_ptr<Physics> physics = world ? world->getPhysics() : nullptr) physics->debugDraw();
}

PhysicsCounts WorldGraphicsEnvironment::getPhysicsCounts(const Vector& from) {
  // Returned with its default values when there is no World or no Physics.
  PhysicsCounts counts;
  const std::shared_ptr<World> world = m_World.lock();
  if (const std::shared_ptr<Physics> physics = world ? world->getPhysics() : nullptr) {
    counts.bodies = physics->getBodyCount();
    counts.dynamicBodies = physics->getDynamicBodyCount();
    counts.farthestDynamicBody = physics->getFarthestDynamicBodyDistance(from);
  }
  return counts;
}

double WorldGraphicsEnvironment::getPhysicsTime() {
  // The last post-step's own duration in whole milliseconds: what the debug
  // text's "Physics:" line shows.
  const std::shared_ptr<World> world = m_World.lock();
  const std::shared_ptr<Physics> physics = world ? world->getPhysics() : nullptr;
  return physics ? physics->getPostStepMilliseconds() : 0.0;
}

int WorldGraphicsEnvironment::getChunkUpdateCount() {
  const std::shared_ptr<World> world = m_World.lock();
  return world ? world->getChunkUpdateCount() : 0;
}

double WorldGraphicsEnvironment::getLastTickSeconds() {
  const std::shared_ptr<World> world = m_World.lock();
  // In seconds, unlike the graphics frame time below, which is in milliseconds.
  return world ? world->getLastFrameSeconds() : 0.0;
}

void WorldGraphicsEnvironment::setGraphicsFrameTime(double milliseconds) {
  Gamestate::get().setGraphicsFrameTime(milliseconds);
}

void WorldGraphicsEnvironment::setFogEnabled(bool on) {
  // The flag lives in the World, so a change made after the World has gone is dropped.
  if (const std::shared_ptr<World> world = m_World.lock()) world->setFogEnabled(on);
}

std::shared_ptr<GraphicsInput> WorldGraphicsEnvironment::makeInput() {
  auto receiver = std::make_shared<EventReceiverClass>();
  const std::shared_ptr<World> world = m_World.lock();
  // The receiver is still returned, but with neither links nor key bindings.
  if (!world) return receiver;
  // Graphics asks for its input during its own init, after the World has
  // taken it: both are there to hand in.
  receiver->setLinks(world->getMessageService(), world->getGraphics());
  // A maker in the parts replaces the game's own bindings entirely; the two sets are not merged.
  if (world->getParts().makeKeyBindings) {
    receiver->setKeyBindings(world->getParts().makeKeyBindings());
    return receiver;
  }
  // The game's own keys, unless the World's maker chose others.
  receiver->setKeyBindings(std::make_shared<EventReceiverKeyBindings>(EventReceiverKeyBindings::Links{
      receiver, std::make_shared<GraphicsDisplaySwitches>(world->getGraphics()), &isAGameRunning}));
  return receiver;
}

std::shared_ptr<GraphicsGui> WorldGraphicsEnvironment::makeGui(
    const std::shared_ptr<framework::Worker>& worker, const std::shared_ptr<framework::irrlicht::IrrUtils>& utils) {
  const std::shared_ptr<World> world = m_World.lock();
  // The maker is tested first because calling an empty std::function throws; Graphics gets null
  // and no menus.
  if (!world || !world->getParts().makeGui) return nullptr;
  return world->getParts().makeGui(worker, utils);
}

void WorldGraphicsEnvironment::setGui(const std::shared_ptr<GraphicsGui>& gui) {
  if (const std::shared_ptr<World> world = m_World.lock()) world->setGui(gui);
  // The world and the player's parts reach the menus through the game state.
  if (const auto menus = std::dynamic_pointer_cast<GUI>(gui)) Gamestate::get().setGui(menus);
}

}  // namespace grelk
