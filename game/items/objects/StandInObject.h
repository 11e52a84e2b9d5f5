#pragma once
// What the spawn table makes for a creature or building whose full class is
// not built yet: the kind's model on a static box body with the kind's
// scene type, so that it stands where it was put and is saved as that kind.
// The log says once per scene type that the full creator is missing.
#include <cstdint>
#include <memory>

#include "framework/Entity.h"
#include "game/items/ItemParts.h"

namespace grelk {

class StandInObject : public framework::Entity {
 public:
  StandInObject(const framework::Vector4d& position, std::uint32_t sceneType,
                std::shared_ptr<framework::Model> model, const std::shared_ptr<framework::Processing>& processing);

  const std::shared_ptr<framework::Model>& getModel() const { return m_Model; }

 private:
  void onInit();

  const std::uint32_t m_Kind;
  const std::shared_ptr<framework::Model> m_Model;
  itemparts::HeldNode m_Node;
};

// A stand-in of the scene type with the model, after the one-time report.
std::shared_ptr<framework::Entity> createStandInObject(std::uint32_t sceneType, const framework::Vector4d& position,
                                                       std::shared_ptr<framework::Model> model);

}  // namespace grelk
