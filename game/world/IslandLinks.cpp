/*
 * Answers what islands ask of the game. The number table is fixed at construction and read without
 * a lock, while the three functions plugged in later share one. Each call copies its function
 * under that lock and runs it after the release, so a long search holds up no setter, and the
 * function may itself call back into this object.
 */
#include "game/world/IslandLinks.h"

#include <utility>

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/Component.h"

namespace grelk {

GameIslandLinks::GameIslandLinks(IslandNumberTable table) : m_Table(std::move(table)) {}

std::int32_t GameIslandLinks::numberForColumn(std::int32_t column) const {
  const auto found = m_Table.find(column);
  // Only a starting column is a key: with the manager's table, column 28 gives 5 and column 29
  // gives 0.
  return found == m_Table.end() ? 0 : found->second;
}

void GameIslandLinks::requestSpawnPosition(const std::shared_ptr<framework::Entity>& area, double size,
                                           const SpawnReply& reply) {
  SpawnFinder finder;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    finder = m_SpawnFinder;
  }
  // Without a spawn finder nothing is found: the reply stays away, as a
  // none answer would change nothing either.
  if (finder) finder(area, size, reply);
}

bool GameIslandLinks::findTopSurface(const Vector4d& position, Vector4d& out) {
  SurfaceQuery query;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    query = m_SurfaceQuery;
  }
  return query && query(position, out);
}

std::shared_ptr<framework::Entity> GameIslandLinks::getPlayer() const {
  return Gamestate::exists() ? Gamestate::get().getPlayer() : nullptr;
}

std::shared_ptr<framework::component::Component> GameIslandLinks::makeSoundComponent() {
  SoundMaker maker;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    maker = m_SoundMaker;
  }
  return maker ? maker() : nullptr;
}

void GameIslandLinks::setSpawnFinder(SpawnFinder finder) {
  std::lock_guard<std::mutex> lock(m_Lock);
  // A request that copied the old finder before this line still runs it, so whatever that one
  // captured must outlive such requests.
  m_SpawnFinder = std::move(finder);
}

void GameIslandLinks::setSurfaceQuery(SurfaceQuery query) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_SurfaceQuery = std::move(query);
}

void GameIslandLinks::setSoundMaker(SoundMaker maker) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_SoundMaker = std::move(maker);
}

}  // namespace grelk
