#pragma once
// The heavy wood log: a heavy body in the world, neither selectable nor
// pickable, that only a strong push or a tool moves.
#include <memory>

#include "framework/Entity.h"
#include "game/scene/NodeFactory.h"
#include "game/items/ItemParts.h"

namespace framework {
class Model;
}

namespace grelk {

class HeavyObject : public framework::Entity {
 public:
  HeavyObject(const framework::Vector4d& position, const framework::Vector4d& scale, const framework::Vector4d& size,
              const std::shared_ptr<framework::Processing>& processing, double mass);

  const std::shared_ptr<framework::Model>& getModel() const { return m_Model; }
  double getMass() const { return m_Mass; }
  NodePtr getNode() const { return m_Node.get(); }

 private:
  void onInit();
  void onStart();

  const framework::Vector4d m_Scale;
  const framework::Vector4d m_Size;
  const std::shared_ptr<framework::Model> m_Model;
  const double m_Mass;
  itemparts::HeldNode m_Node;
};

}  // namespace grelk
