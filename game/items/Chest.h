#pragma once
// An open wooden chest: a node of the chest model in a body of four walls,
// so that things can lie inside it. Nothing in the game places one yet.
#include <memory>

#include "framework/Entity.h"
#include "game/scene/NodeFactory.h"
#include "game/items/ItemParts.h"

namespace grelk {

class Chest : public framework::Entity {
 public:
  Chest(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing);

  NodePtr getNode() const { return m_Node.get(); }

 private:
  void onInit();
  void onStart();

  itemparts::HeldNode m_Node;
};

}  // namespace grelk
