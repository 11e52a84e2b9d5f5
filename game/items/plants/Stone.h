#pragma once
// The stone item: produced by stone mines, thrown by catapults and built
// into bridges. Its mass is the value it was made with; a stone of mass 0
// (a loaded one) cannot be picked up. The world keeps only its type.
#include <atomic>
#include <memory>

#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"

namespace grelk {

class Stone : public InventoryEntity {
 public:
  static constexpr std::int32_t kReminderInterval = 50;

  Stone(double value, const framework::Vector4d& position, const std::shared_ptr<framework::Model>& model);

  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  double getMass() const { return m_Mass; }
  NodePtr getNode() const { return m_Node.get(); }

 private:
  void addComponents();

  itemparts::HeldNode m_Node;
  const double m_Mass;
};

// Either of the two stone looks, drawn from the thread's random numbers.
std::shared_ptr<framework::Entity> createStoneEntity(const framework::Vector4d& position, double value);

}  // namespace grelk
