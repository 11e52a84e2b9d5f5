/*
 * Carries out the requests missions make of their surroundings. A call goes to the matching hook
 * in m_Links when that is set and otherwise falls back to the mission's own Processing or chunk,
 * so a mission's code is the same either way. Save and load swap the handed-in prefix for m_Name.
 */
#include "game/missions/BaseMission.h"

#include "framework/Worker.h"
#include "framework/data/DataMap.h"
#include "game/items/placing/SpawnFactory.h"

namespace grelk {

BaseMission::BaseMission(const std::string& name, MissionLinks links)
    : framework::Entity(framework::Vector4d(0.0, 0.0, 0.0, 0.0), nullptr), m_Name(name), m_Links(std::move(links)) {
  setExcluded(true);
}

BaseMission::~BaseMission() = default;

bool BaseMission::save(const std::string&, MapPtr& map) { return saveMission(m_Name, map); }

bool BaseMission::load(const std::string&, MapPtr& map) { return loadMission(m_Name, map); }

void BaseMission::addToWorld(const EntityPtr& entity) {
  if (!entity) return;
  if (m_Links.place) {
    m_Links.place(entity);
    return;
  }
  if (m_Links.addToWorld) {
    m_Links.addToWorld(entity);
    return;
  }
  // Reached only without a place hook, so this goes to the mission's own Processing.
  addToProcessing(entity);
}

void BaseMission::addToProcessing(const EntityPtr& entity) {
  if (entity && m_Links.place) {
    m_Links.place(entity);
    return;
  }
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (processing && entity) processing->addEntity(entity);
}

void BaseMission::askForGround(const framework::Vector4d& point, MissionLinks::GroundReply reply) {
  if (m_Links.findGround) {
    m_Links.findGround(point, std::move(reply));
    return;
  }
  // The fallback answers with three coordinates; w is filled with 0 so the reply gets the same
  // type from both routes.
  postToChunk(point, [reply](const framework::Vector3d& found) {
    reply(framework::Vector4d(found.x, found.y, found.z, 0.0));
  });
}

void BaseMission::postToWorker(framework::Worker& worker, std::function<void()> call) {
  worker.post(std::move(call));
}

bool isMission(const framework::Entity& entity) { return dynamic_cast<const BaseMission*>(&entity) != nullptr; }

}  // namespace grelk
