#pragma once
// The palm tree standing in the world. A healthy palm produces bananas and
// palm saplings, gives sticks when felled, and once in its life hands itself
// to the grid, which renews the ground around it (the flag is saved, so a
// loaded palm does not do it again). A damaged palm produces nothing and
// gives the wooden box's ingredients when felled.
#include <atomic>
#include <memory>

#include "framework/Entity.h"
#include "game/items/ItemParts.h"

namespace framework {
class Model;
}

namespace grelk {

class FoodPalm : public framework::Entity {
 public:
  // Where the produced items appear, above the palm's foot.
  static constexpr double kProduceHeight = 3.0;

  FoodPalm(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
           const std::shared_ptr<framework::Model>& model, const bool& damaged, const bool& renewingMessageSent);

  bool isDamaged() const { return m_Damaged; }
  bool isRenewingMessageSent() const { return m_RenewingMessageSent.load(); }
  bool isProducing() const { return m_Producing.load(); }
  const std::shared_ptr<framework::Model>& getModel() const { return m_Model; }
  NodePtr getNode() const { return m_Node.get(); }

 private:
  void addComponents();
  void onStarted();

  itemparts::HeldNode m_Node;
  const std::shared_ptr<framework::Model> m_Model;
  std::atomic<bool> m_Producing{true};
  const bool m_Damaged;
  std::atomic<bool> m_RenewingMessageSent;
};

std::shared_ptr<FoodPalm> createHealthyFoodPalm(const framework::Vector4d& position,
                                                const std::shared_ptr<framework::Processing>& processing,
                                                const bool& renewingMessageSent);
std::shared_ptr<FoodPalm> createDamagedFoodPalm(const framework::Vector4d& position,
                                                const std::shared_ptr<framework::Processing>& processing,
                                                const bool& renewingMessageSent);
// The world loader's: "IsDamaged" and "RenewingMessageSendtFromPalm".
std::shared_ptr<FoodPalm> createFoodPalm(const framework::Vector4d& position,
                                         const std::shared_ptr<framework::Processing>& processing, bool damaged,
                                         const bool& renewingMessageSent);

}  // namespace grelk
