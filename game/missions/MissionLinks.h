#pragma once
// What the game hands its missions (the missions never look the game up):
// how a made entity goes into the running world, and how the ground under
// a point is found.
#include <functional>
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

struct MissionLinks {
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using GroundReply = std::function<void(const framework::Vector4d&)>;

  // grelk::World::addEntity of the running game (on the World's worker, or
  // posted there). Empty: the mission's own Processing adds it.
  std::function<void(const EntityPtr&)> addToWorld;
  // Puts a made entity into the running world in step with the chunk under
  // it (the game's ChunkPlacement): a chunk dropped while the entity is on
  // its way saves it instead of missing it. When set, every placement of
  // addToWorld and addToProcessing goes through it.
  std::function<void(const EntityPtr&)> place;
  // Asks for the first surface point below a point; the reply comes later,
  // on another thread (the chunk loader's), with the zero position for
  // none. Empty: the spawn finder's postToChunk.
  std::function<void(const framework::Vector4d&, GroundReply)> findGround;
};

}  // namespace grelk
