#pragma once
// What the World takes from the subsystems that are built around it: the LAN
// host and client, the menus, the key bindings, and what a running game
// needs (its start, its save, its grid, its player). The entry point fills
// in what exists; an empty part leaves the World without it, and the World
// says so where a request needed it. Nothing here is called on more than
// one thread at once: network makers and the game's parts run on the World
// thread, the bridge and respawn parts on the thread that sent the message.
#include <functional>
#include <memory>

#include "framework/math/GrelkVector.h"
#include "framework/rendering/IrrlichtInclude.h"

namespace framework {
class Entity;
class Processing;
class Worker;
namespace input {
class KeyBindings;
}
namespace irrlicht {
class IrrUtils;
}
}  // namespace framework

namespace grelk {

class BuildBridgeMessage;
class GraphicsGui;
class NetworkWorld;
class NetworkWorldClient;
class NewGameData;
class World;

struct WorldParts {
  using ProcessingPtr = std::shared_ptr<framework::Processing>;
  using EntityPtr = std::shared_ptr<framework::Entity>;

  // The window: the game opens an OpenGL window; tests and benchmarks
  // choose the null driver, which draws nothing and needs no display.
  irr::video::E_DRIVER_TYPE driverType = irr::video::EDT_OPENGL;

  // The LAN host (its menu handlers connected by the maker) and client,
  // made in the World's init stage.
  std::function<std::shared_ptr<NetworkWorld>(const ProcessingPtr&)> makeNetworkHost;
  std::function<std::shared_ptr<NetworkWorldClient>(const ProcessingPtr&)> makeNetworkClient;

  // The menus (made by Graphics on the render thread) and what each key does.
  std::function<std::shared_ptr<GraphicsGui>(const std::shared_ptr<framework::Worker>&,
                                             const std::shared_ptr<framework::irrlicht::IrrUtils>&)>
      makeGui;
  std::function<std::shared_ptr<framework::input::KeyBindings>()> makeKeyBindings;

  // Starts, loads or continues a game (on the World thread, between ticks).
  std::function<void(World&, const NewGameData&)> startGame;
  // Writes the running game's own files (world, player, islands, chunks);
  // false when a write failed. The game data and settings are the World's.
  std::function<bool(World&)> saveRunningGame;
  // Reads the running game's world and player files back (World thread);
  // false when the world file was not read.
  std::function<bool(World&)> loadRunningGame;
  // Each tick while a game runs: the chunk grid follows the player.
  std::function<void(const framework::Vector4d& playerPosition)> followPlayer;
  // At the World's stop, after the save: drops every loaded chunk.
  std::function<void()> unloadGrid;
  std::function<void(const BuildBridgeMessage&)> buildBridge;
  std::function<void(const EntityPtr& player)> respawnPlayer;
};

}  // namespace grelk
