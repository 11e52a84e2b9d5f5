// The read-only questions about the entity list. Each request copies its
// arguments and its callback into one task on "ProcessingWorker"; the task
// walks the list under the shared hold and answers while still holding it
// (a callback without a worker therefore runs inside the walk's hold; it may
// add or remove entities only through the queued operations).
#include <functional>

#include "framework/Entity.h"
#include "framework/Processing_Impl.h"

namespace framework {

namespace {

using Position = Processing::Position;

constexpr unsigned kGridSceneType = 1;

// Lower bound exclusive, upper bound inclusive; any NaN keeps it out.
bool insideBox(const Position& p, const Position& min, const Position& max) {
  return min.x < p.x && p.x <= max.x && min.y < p.y && p.y <= max.y && min.z < p.z && p.z <= max.z;
}

double distanceSquared(const Position& centre, const Position& p) {
  const double dx = centre.x - p.x;
  const double dy = centre.y - p.y;
  const double dz = centre.z - p.z;
  return (dx * dx + dy * dy) + dz * dz;
}

// What the box queries look at: started, not excluded, not terrain.
bool boxCandidate(const Entity& entity) {
  return !entity.isExcluded() && entity.getStage() == LifecycleHooks::Started &&
         entity.getSceneType() != kGridSceneType;
}

void sortByIdentity(std::list<Processing::EntityPtr>& entities) {
  entities.sort(std::less<Processing::EntityPtr>());
  entities.unique();
}

}  // namespace

template <class Keep>
std::list<Processing::EntityPtr> Processing_Impl::collect(Keep keep) {
  std::list<EntityPtr> result;
  for (const EntityPtr& entity : m_Entities) {
    if (keep(*entity)) result.push_back(entity);
  }
  return result;
}

void Processing_Impl::requestEntities(const ListCallback& callback) {
  postTask([callback](Processing_Impl& self) {
    SharedListHold hold(self);
    callback(self.collect([](const Entity&) { return true; }));
  });
}

void Processing_Impl::requestEntitiesInBox(const Position& min, const Position& max, const ListCallback& callback) {
  postTask([min, max, callback](Processing_Impl& self) {
    SharedListHold hold(self);
    callback(self.collect(
        [&](const Entity& entity) { return boxCandidate(entity) && insideBox(entity.getPosition(), min, max); }));
  });
}

void Processing_Impl::requestEntitiesInArea(const Position& min, const Position& max, const ListCallback& callback) {
  requestEntitiesInBox(min, max, callback);
}

void Processing_Impl::requestEntitiesOutsideRadius(const Position& centre, double radius,
                                                   const ListCallback& callback) {
  postTask([centre, radius, callback](Processing_Impl& self) {
    const double r2 = radius * radius;
    SharedListHold hold(self);
    callback(self.collect([&](const Entity& entity) {
      return !entity.isExcluded() && distanceSquared(centre, entity.getPosition()) > r2;
    }));
  });
}

void Processing_Impl::requestEntitiesInRadius(const Position& centre, double radius, const ListCallback& callback) {
  postTask([centre, radius, callback](Processing_Impl& self) {
    const double r2 = radius * radius;
    SharedListHold hold(self);
    std::list<EntityPtr> result =
        self.collect([&](const Entity& entity) { return distanceSquared(centre, entity.getPosition()) <= r2; });
    sortByIdentity(result);
    callback(result);
  });
}

void Processing_Impl::requestAllEntitiesOutsideRadius(const Position& centre, double radius,
                                                      const ListCallback& callback) {
  postTask([centre, radius, callback](Processing_Impl& self) {
    const double r2 = radius * radius;
    SharedListHold hold(self);
    std::list<EntityPtr> result =
        self.collect([&](const Entity& entity) { return distanceSquared(centre, entity.getPosition()) > r2; });
    sortByIdentity(result);
    callback(result);
  });
}

void Processing_Impl::requestEntityCountOfType(int type, const CountCallback& callback) {
  postTask([type, callback](Processing_Impl& self) {
    const int count = self.countEntitiesOfType(type);
    callback(count);  // the one reply made after the hold is released
  });
}

void Processing_Impl::requestEntityCountInBox(const Position& min, const Position& max, int type,
                                              const CountCallback& callback) {
  postTask([min, max, type, callback](Processing_Impl& self) {
    SharedListHold hold(self);
    int count = 0;
    for (const EntityPtr& entity : self.m_Entities) {
      if (entity->getSceneType() == static_cast<unsigned>(type) && insideBox(entity->getPosition(), min, max)) {
        ++count;
      }
    }
    callback(count);
  });
}

}  // namespace framework
