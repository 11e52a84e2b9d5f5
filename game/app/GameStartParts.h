#pragma once
// What starting a game needs of subsystems that are built around it: the
// player classes and the missions. The game start holds one of each: the
// real players (GamePlayerEntities.h) and the world's missions
// (WorldMissions.h).
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "framework/math/GrelkVector.h"
#include "game/missions/MissionLinks.h"

namespace framework {
class Entity;
class Processing;
}  // namespace framework

namespace grelk {

class GamePlayers {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using ProcessingPtr = std::shared_ptr<framework::Processing>;

  virtual ~GamePlayers() = default;

  // A new player at the position; mass is the player's body mass.
  virtual EntityPtr createPlayer(const framework::Vector4d& position, double mass,
                                 const ProcessingPtr& processing) = 0;
  // Writes the player's own file; false when it could not be written.
  virtual bool savePlayerFile(const EntityPtr& player, const std::string& path) = 0;
  // Reads the player's own file and moves the player there; false when the
  // file was missing or damaged (the player stays where it is). A damaged
  // file is logged and kept aside; the game start never writes over a file
  // that is still there after a false.
  virtual bool loadPlayerFile(const EntityPtr& player, const std::string& path) = 0;
  // Back to the start position, healthy again.
  virtual void respawn(const EntityPtr& player) = 0;
  // Makes the player's body wait (inactive) until its chunk is there.
  virtual void deactivateBody(const EntityPtr& player) = 0;
  // A new item of the type for the player's inventory; empty when none.
  virtual EntityPtr createStartingItem(std::uint32_t itemType) = 0;
};

class GameMissions {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using ProcessingPtr = std::shared_ptr<framework::Processing>;

  virtual ~GameMissions() = default;

  // Every mission of a game, new, in the order they are loaded and added;
  // links: what the running game hands them.
  virtual std::list<EntityPtr> createMissions(const ProcessingPtr& processing, const MissionLinks& links) = 0;
  // Missions save under their own names, not as entity records.
  virtual bool isMission(const framework::Entity& entity) const = 0;
};

}  // namespace grelk
