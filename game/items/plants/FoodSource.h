#pragma once
// A sapling (palm or sugarcane) as it lies in the world: picked up, stored,
// carried and thrown like any item, announcing itself to the collecting
// creatures and withering when left lying. Taken in hand it becomes a
// placement preview (scene type 13); let go while the player aims at
// terrain within reach it is planted: it roots at the point the player looked
// at (let go by anybody else, on the ground below it), stops aging and grows
// into its plant. Anywhere else it drops as a loose item of mass 1.
//
// Handlers run on the thread that sends their message. The ground search
// for a sapling let go by somebody other than the player answers on the
// chunk loader's worker; the planting itself is then posted to the
// processing worker, which owns the entity's components.
#include <atomic>
#include <memory>
#include <mutex>

#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"

namespace framework::component {
class Component;
class OldAgeComponent;
class PhysicsComponent;
}  // namespace framework::component

namespace grelk {

class FoodSourceGrowUpComponent;

class FoodSource : public InventoryEntity {
 public:
  // Farther than this from the one who lets it go, a sapling is not planted.
  static constexpr double kPlantingReach = 3.0;
  // How its last let-go ended, for whoever asks why nothing grew.
  enum class LetGoEnd { NotYet, Planted, NotAimedAtTerrain, NoGround, OutOfReach };
  static constexpr std::int32_t kReminderInterval = 10;
  static constexpr std::int32_t kOldAge = 150;
  static constexpr std::int32_t kLifetime = 170;

  FoodSource(const framework::Vector4d& position, InventoryItemType itemType, const framework::Vector4d& nodeScale,
             const framework::Vector4d& boxSize, double mass, const std::shared_ptr<framework::Processing>& processing,
             const std::shared_ptr<framework::Model>& model);

  // Its own save and load write and read nothing: the world keeps its type.
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  // The kept reminder names the sapling itself: let go of it, and of the
  // other kept components, so that a removed sapling is freed.
  void onShutdown() override;

  void createNode(double factor);
  void createPhysics();
  void onHeld(const framework::messages::PickedUpMessage& message);
  void onPlantAction(const framework::messages::PlantMessage& message);
  void plant(const framework::Vector3d& target, const std::shared_ptr<framework::Entity>& actor);
  void placeAtHeight(const framework::Vector3d& target);

  double getMass() const { return m_Mass.load(); }
  NodePtr getNode() const { return m_Node.get(); }
  std::shared_ptr<FoodSourceGrowUpComponent> getGrowUp() const;
  LetGoEnd getLetGoEnd() const { return m_LetGoEnd.load(); }
  std::shared_ptr<framework::Model> getCurrentModel() const;

 private:
  void addComponents();
  void onStarted();
  void restoreLook(const NodePtr& node);
  void drop();
  void startGrowing();

  itemparts::HeldNode m_Node;
  std::atomic<double> m_Mass;
  std::atomic<LetGoEnd> m_LetGoEnd{LetGoEnd::NotYet};
  // Guards the component handles and the model, which planting changes
  // on the processing worker while other threads may read them.
  mutable std::mutex m_Lock;
  std::shared_ptr<framework::component::PhysicsComponent> m_Physics;
  std::shared_ptr<FoodSourceGrowUpComponent> m_GrowUp;
  std::shared_ptr<framework::component::Component> m_Reminder;
  std::shared_ptr<framework::component::OldAgeComponent> m_OldAge;
  std::shared_ptr<framework::Model> m_CurrentModel;
};

}  // namespace grelk
