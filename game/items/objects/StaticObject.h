#pragma once
// Scenery that shows one model and stands still on a static body: droven
// houses, droven fences, metal trees and the wooden start planks. The spawn
// function that makes one sets its scene type; a metal tree (30) stands on a
// box and breathes, anything else collides with its mesh's own triangles.
#include <memory>

#include "framework/Entity.h"
#include "framework/math/GrelkVector.h"
#include "game/scene/NodeFactory.h"
#include "game/items/ItemParts.h"

namespace framework {
class Model;
class Processing;
}  // namespace framework

namespace grelk {

class StaticObject : public framework::Entity {
 public:
  StaticObject(const framework::Vector4d& position, const framework::Vector4d& scale,
               const std::shared_ptr<framework::Model>& model,
               const std::shared_ptr<framework::Processing>& processing);
  ~StaticObject() override;

  const framework::Vector4d& getScale() const { return m_Scale; }
  const std::shared_ptr<framework::Model>& getModel() const { return m_Model; }
  NodePtr getNode() const { return m_Node.get(); }

 private:
  void onInit();
  void onStart();
  void addMetalTreeBody(const NodePtr& node);

  // Set in the init hook, read in the start hook and from other threads.
  itemparts::HeldNode m_Node;
  const framework::Vector4d m_Scale;
  const std::shared_ptr<framework::Model> m_Model;
};

}  // namespace grelk
