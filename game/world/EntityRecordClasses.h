#pragma once
// What an entity save record needs of the item and creature classes: a few
// class tests on a live entity (is it an item, a food, a palm, a robot) and
// the makers that bring an entity of a saved kind back. The items and
// creatures code implements it and installs one for the whole program; until
// then the base answers "not that class" to every test and makes nothing, so
// records of those kinds load as no entity.
//
// Makers run on the thread that loads (the World's worker for "world.dat",
// the chunk helper's for the chunk entity files); class tests may run while
// the entity is updated on "ProcessingWorker" and only read.
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
class Processing;
}  // namespace framework

namespace grelk {

class EntityRecordClasses {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using ProcessingPtr = std::shared_ptr<framework::Processing>;
  using Vector4d = framework::Vector4d;

  struct PalmState {
    bool damaged = false;
    bool renewingMessageSent = false;
  };

  virtual ~EntityRecordClasses() = default;

  // ---- class tests on a live entity
  // The item type id when the entity can be picked up and stored.
  virtual std::optional<std::uint32_t> itemTypeOf(const framework::Entity&) const { return std::nullopt; }
  // The healthy flag when the entity is a food.
  virtual std::optional<bool> foodHealthOf(const framework::Entity&) const { return std::nullopt; }
  // The two flags when the entity is a food palm.
  virtual std::optional<PalmState> foodPalmStateOf(const framework::Entity&) const { return std::nullopt; }
  virtual bool isSugarcane(const framework::Entity&) const { return false; }
  virtual bool isRobotMovingHead(const framework::Entity&) const { return false; }
  virtual bool isRobotMoving(const framework::Entity&) const { return false; }

  // ---- makers: each gives an empty pointer when it makes nothing
  // An item of the type (what a pickable item is made by).
  virtual EntityPtr createItem(std::uint32_t /*itemType*/, double /*value*/, const Vector4d& /*position*/) {
    return nullptr;
  }
  // An item of a type the item registry knows.
  virtual EntityPtr createRegisteredItem(std::uint32_t /*itemType*/, double /*value*/, const Vector4d& /*position*/) {
    return nullptr;
  }
  // The entity a scene type stands for (weapons, creatures, portals, ...).
  virtual EntityPtr spawnBySceneType(unsigned /*sceneType*/, const Vector4d& /*position*/) { return nullptr; }
  virtual EntityPtr createWoodenTower(const Vector4d& /*position*/, const ProcessingPtr& /*processing*/,
                                      bool /*placed*/) {
    return nullptr;
  }
  virtual EntityPtr createSugarcane(const Vector4d& /*position*/, const ProcessingPtr& /*processing*/) {
    return nullptr;
  }
  virtual EntityPtr createFoodPalm(const Vector4d& /*position*/, const ProcessingPtr& /*processing*/,
                                   bool /*damaged*/, bool /*renewingMessageSent*/) {
    return nullptr;
  }
  virtual EntityPtr createRobotMovingHead(const Vector4d& /*position*/) { return nullptr; }
  virtual EntityPtr createRobotMoving(const Vector4d& /*position*/) { return nullptr; }
  virtual EntityPtr createRotorGrelk(const Vector4d& /*position*/) { return nullptr; }
  virtual EntityPtr spawnRotorGrelkHouse(const Vector4d& /*position*/) { return nullptr; }
  // Sets a food's healthy flag; false, changing nothing, when the entity is
  // not a food.
  virtual bool setFoodHealthy(framework::Entity& /*entity*/, bool /*healthy*/) { return false; }
};

// The program's classes (replacing any installed before); null puts the
// base back. Safe from any thread.
void installEntityRecordClasses(const std::shared_ptr<EntityRecordClasses>& classes);
// The installed classes, or the base when none is installed. Never null.
std::shared_ptr<EntityRecordClasses> getEntityRecordClasses();

}  // namespace grelk
