#pragma once
// The game-side objects that the game state holds by shared pointer. They
// are defined by the game (the World container, Graphics, Physics, the menus,
// the voxel grid, the island manager, the settings and the game-data record);
// the framework only names them.
namespace grelk {
class World;
class Graphics;
class Physics;
class GUI;
class Grid;
class IslandManager;
class Options;
class GameData;
}  // namespace grelk
