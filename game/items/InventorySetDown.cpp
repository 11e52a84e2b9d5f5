// A new item the inventory has no room for (a craft with a full bar) is set
// down on the terrain's surface instead of at the owner's own position,
// where it would start inside the ground, fall through it and be gone at
// the next start.
#include <cmath>
#include <thread>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/placing/SpawnFactory.h"

namespace grelk {

namespace inventory_set_down {
// How far in front of the owner the item goes, and how far above the
// ground its centre starts beyond half its height.
constexpr double kStepAhead = 1.0;
constexpr double kClearance = 0.1;

framework::Vector4d aheadOf(const framework::Entity& owner) {
  const framework::Vector4d at = owner.getPosition();
  const framework::Vector4d d = owner.getDirection();
  const double flat = std::hypot(d.x, d.z);
  if (!(flat > 1e-6)) return at;
  return framework::Vector4d(at.x + d.x / flat * kStepAhead, at.y, at.z + d.z / flat * kStepAhead, at.w);
}

bool isGround(const framework::Vector3d& p) { return !(p.x == 0.0 && p.y == 0.0 && p.z == 0.0); }

// The chunk helper's surface search starts this far above the point it is
// given and walks down. Under a roof (the start island's cave) that finds
// the roof's top, where the item lay outside, slid off the island and was
// lost; the point handed over is lowered by it, so the search starts just
// above the owner's middle and finds the floor it stands on.
constexpr double kSearchStartsAbove = 16.0;
constexpr double kSearchFromAboveMiddle = 0.5;

framework::Vector4d searchFrom(const framework::Vector4d& at) {
  return framework::Vector4d(at.x, at.y - kSearchStartsAbove + kSearchFromAboveMiddle, at.z, at.w);
}

// An item of the same type made there joins the world: an entity takes its
// place only when it is made (its body is built where it stands), and a
// stored item would have kept nothing but its type either.
void placeAt(const std::shared_ptr<InventoryEntity>& item, const framework::Vector3d& ground,
             const std::shared_ptr<framework::Processing>& processing) {
  const double lift = item->getSize().y / 2.0 + kClearance;
  const framework::Vector4d at(ground.x, ground.y + lift, ground.z, 0.0);
  const std::shared_ptr<framework::Entity> placed = InventoryFactory::createEntity(item->getItemType(), 0.0, at);
  processing->addEntity(placed ? placed : item);
}
}  // namespace inventory_set_down

void InventoryComponent::setDownOnGround(const std::shared_ptr<InventoryEntity>& item) {
  using namespace inventory_set_down;
  const std::shared_ptr<framework::Entity> owner = getOwner();
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!owner || !processing) {
    holdAndPlaceItem(item);
    setCurrentTool(nullptr);
    return;
  }
  const std::weak_ptr<InventoryComponent> weakSelf =
      std::static_pointer_cast<InventoryComponent>(shared_from_this());
  const framework::Vector4d below = owner->getPosition();
  // The answers come on the chunk loader's worker (the item joins the world
  // from there as any added entity does), or at once on this thread when no
  // world is running.
  const std::thread::id caller = std::this_thread::get_id();
  postToChunk(searchFrom(aheadOf(*owner)), [item, below, processing, weakSelf, caller](const framework::Vector3d& ahead) {
    if (isGround(ahead)) {
      placeAt(item, ahead, processing);
      return;
    }
    postToChunk(searchFrom(below), [item, processing, weakSelf, caller](const framework::Vector3d& under) {
      if (isGround(under)) {
        placeAt(item, under, processing);
        return;
      }
      // No terrain under the owner: held and set down in front of it.
      const auto self = weakSelf.lock();
      if (!self) return;
      const auto setDownInFront = [self, item] {
        self->holdAndPlaceItem(item);
        self->setCurrentTool(nullptr);
      };
      if (std::this_thread::get_id() == caller) {
        setDownInFront();
      } else if (const auto worker = processing->getWorker()) {
        worker->post(setDownInFront);
      }
    });
  });
}

}  // namespace grelk
