#pragma once
// The base of every mission: an entity without body or place that listens
// on the Processing's bus and populates islands. Its name is the prefix of
// every key it saves, so the prefix the world hands to save and load is
// ignored: a mission's keys always begin with its name and a slash.
//
// Missions are excluded entities: spatial queries never return them, the
// entity records of the world and chunk files never hold them, and taking a
// world down removes them by name (the World's wiring does it).
//
// Threads: handlers are bound to "ProcessingWorker" (listen), so they and
// update() never run at once; each handler holds its mission weakly. Save
// runs on the World's worker: state it reads is an EnemyPlaced record
// (locked) or atomics.
#include <memory>
#include <string>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "game/missions/MissionLinks.h"

namespace framework::data {
class DataMap;
}

namespace grelk {

class BaseMission : public framework::Entity {
 public:
  using MapPtr = std::shared_ptr<framework::data::DataMap>;
  using EntityPtr = std::shared_ptr<framework::Entity>;

  explicit BaseMission(const std::string& name, MissionLinks links = {});
  ~BaseMission() override;

  // The mission's own save and load under its name; prefix is not used.
  bool save(const std::string& prefix, MapPtr& map) override;
  bool load(const std::string& prefix, MapPtr& map) override;

  virtual bool saveMission(const std::string& prefix, MapPtr& map) = 0;
  virtual bool loadMission(const std::string& prefix, MapPtr& map) = 0;

  const std::string& getName() const { return m_Name; }
  const MissionLinks& getLinks() const { return m_Links; }

 protected:
  // Subscribes the member handler on the Processing's bus, bound to
  // "ProcessingWorker", holding the mission weakly; the connection ends
  // with the mission's shutdown. Call from the init hook.
  template <class M, class C>
  void listen(void (C::*handler)(const M&)) {
    const std::shared_ptr<framework::Processing> processing = getProcessing();
    if (!processing) return;
    std::weak_ptr<C> weak = std::static_pointer_cast<C>(shared_from_this());
    keepConnection(processing->getDispatcher().connectOn<M>(processing->getWorker(), [weak, handler](const M& message) {
      if (const std::shared_ptr<C> self = weak.lock()) ((*self).*handler)(message);
    }));
  }
  // Asks for the ground below the point (MissionLinks::findGround) without
  // waiting: the answer is posted to "ProcessingWorker" and handed to the
  // call there, holding the mission weakly (nothing when it is gone). The
  // zero position means none.
  template <class C>
  void findGroundThen(const framework::Vector4d& point, std::function<void(C&, const framework::Vector4d&)> then) {
    const std::shared_ptr<framework::Processing> processing = getProcessing();
    if (!processing) return;
    std::weak_ptr<C> weak = std::static_pointer_cast<C>(shared_from_this());
    std::weak_ptr<framework::Worker> worker = processing->getWorker();
    askForGround(point, [weak, worker, then](const framework::Vector4d& found) {
      if (const std::shared_ptr<framework::Worker> alive = worker.lock()) {
        postToWorker(*alive, [weak, then, found] {
          if (const std::shared_ptr<C> self = weak.lock()) then(*self, found);
        });
      }
    });
  }
  // Puts a made entity into the running world (MissionLinks::addToWorld), or
  // into the mission's Processing when no world was handed in; through
  // MissionLinks::place when the game hands that in.
  void addToWorld(const EntityPtr& entity);
  // Into the mission's Processing, now (in its next frame); through
  // MissionLinks::place when the game hands that in.
  void addToProcessing(const EntityPtr& entity);
  // Into the mission's Processing; the call runs on "ProcessingWorker" once
  // the entity is in, holding the mission weakly (nothing when it is gone).
  template <class C>
  void addToProcessingThen(const EntityPtr& entity, std::function<void(C&, const EntityPtr&)> then) {
    const std::shared_ptr<framework::Processing> processing = getProcessing();
    if (!processing || !entity) return;
    std::weak_ptr<C> weak = std::static_pointer_cast<C>(shared_from_this());
    const framework::Processing::AddedCallback added(
        [weak, then](const EntityPtr& added) {
          if (const std::shared_ptr<C> self = weak.lock()) then(*self, added);
        },
        processing->getWorker());
    processing->addEntityWithCallback(entity, added, false);
  }

 private:
  void askForGround(const framework::Vector4d& point, MissionLinks::GroundReply reply);
  static void postToWorker(framework::Worker& worker, std::function<void()> call);

  const std::string m_Name;
  const MissionLinks m_Links;
};

// Whether the entity is a mission (saved under its name, not as a record).
bool isMission(const framework::Entity& entity);

}  // namespace grelk
