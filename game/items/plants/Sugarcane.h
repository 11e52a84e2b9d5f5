#pragma once
// The sugarcane plant grown from a planted sugarcane sapling: it produces
// sugar (twice, at different rhythms) and new sugarcane saplings, and when
// felled it falls apart into four sugars. The world keeps only its position
// (its own save writes nothing).
#include <memory>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/items/ItemParts.h"

namespace framework::component {
class PhysicsComponent;
}

namespace grelk {

class Sugarcane : public framework::Entity {
 public:
  Sugarcane(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing);

  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  void onDestroyed(const framework::messages::DestroyedMessage& message);
  NodePtr getNode() const { return m_Node.get(); }

 private:
  void addComponents();
  void onStarted();

  itemparts::HeldNode m_Node;
};

}  // namespace grelk
