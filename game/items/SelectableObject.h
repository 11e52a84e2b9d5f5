#pragma once
// A plain model with a box body that the player can select and, when it has
// mass, pick up. Nothing in the game places one yet.
#include <memory>

#include "framework/Entity.h"
#include "game/scene/NodeFactory.h"
#include "game/items/ItemParts.h"

namespace framework {
class Model;
}

namespace grelk {

class SelectableObject : public framework::Entity {
 public:
  SelectableObject(const framework::Vector4d& position, const std::shared_ptr<framework::Model>& model,
                   const framework::Vector4d& scale, const framework::Vector4d& size, double mass,
                   const std::shared_ptr<framework::Processing>& processing);

  NodePtr getNode() const { return m_Node.get(); }
  const std::shared_ptr<framework::Model>& getModel() const { return m_Model; }
  double getMass() const { return m_Mass; }

 private:
  void onInit();
  void onStart();

  const std::shared_ptr<framework::Model> m_Model;
  const framework::Vector4d m_Scale;
  const framework::Vector4d m_Size;
  const double m_Mass;
  itemparts::HeldNode m_Node;
};

}  // namespace grelk
