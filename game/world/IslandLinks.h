#pragma once
// What an island needs of the rest of the running game, kept behind one
// small interface so that islands can be tested without the grid, the spawn
// finder, the player or the sound engine:
//   - the island-number table (which numbered island starts at a column),
//   - the spawn finder (a free place for an object within a chunk),
//   - the grid's top-surface query,
//   - the player (who earns the experience of renew points),
//   - the sound component every island carries.
// GameIslandLinks is the game's implementation; the parts that do not exist
// when the islands are made (spawn finder, grid) are plugged in later.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
namespace component {
class Component;
}
}  // namespace framework

namespace grelk {

using framework::Vector4d;

// Island numbers by the chunk column where a numbered island starts.
using IslandNumberTable = std::map<std::int32_t, std::int32_t>;

class IslandLinks {
 public:
  // Called with the position found, or the none position (0, 0, 0, 0).
  using SpawnReply = std::function<void(const Vector4d&)>;

  virtual ~IslandLinks() = default;

  // The number of the island starting at the column; 0 when none does.
  virtual std::int32_t numberForColumn(std::int32_t column) const = 0;
  // Asks for a free place for an object of the size within the area's
  // chunk; the reply may come later and on another thread.
  virtual void requestSpawnPosition(const std::shared_ptr<framework::Entity>& area, double size,
                                    const SpawnReply& reply) = 0;
  // The top surface at a position; false when there is none (or no grid).
  virtual bool findTopSurface(const Vector4d& position, Vector4d& out) = 0;
  // The player, or empty.
  virtual std::shared_ptr<framework::Entity> getPlayer() const = 0;
  // A new sound component for an island, or empty when the game has none.
  virtual std::shared_ptr<framework::component::Component> makeSoundComponent() = 0;
};

// The game's links: the table is fixed at construction, the player comes
// from the game state, and the spawn finder, surface query and sound maker
// are set by the parts that own them (until then: none).
class GameIslandLinks : public IslandLinks {
 public:
  using SpawnFinder = std::function<void(const std::shared_ptr<framework::Entity>&, double, const SpawnReply&)>;
  using SurfaceQuery = std::function<bool(const Vector4d&, Vector4d&)>;
  using SoundMaker = std::function<std::shared_ptr<framework::component::Component>()>;

  explicit GameIslandLinks(IslandNumberTable table);

  std::int32_t numberForColumn(std::int32_t column) const override;
  void requestSpawnPosition(const std::shared_ptr<framework::Entity>& area, double size,
                            const SpawnReply& reply) override;
  bool findTopSurface(const Vector4d& position, Vector4d& out) override;
  std::shared_ptr<framework::Entity> getPlayer() const override;
  std::shared_ptr<framework::component::Component> makeSoundComponent() override;

  void setSpawnFinder(SpawnFinder finder);
  void setSurfaceQuery(SurfaceQuery query);
  void setSoundMaker(SoundMaker maker);

 private:
  const IslandNumberTable m_Table;
  mutable std::mutex m_Lock;  // guards the three functions below
  SpawnFinder m_SpawnFinder;
  SurfaceQuery m_SurfaceQuery;
  SoundMaker m_SoundMaker;
};

}  // namespace grelk
