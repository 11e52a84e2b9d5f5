#pragma once
// Makes its owner a producer: every interval it asks how many entities of
// its item's scene type the whole world holds and, while that is below the
// type's produce limit, creates one more item at its fixed position. The
// limit is world-wide, so producers stop when enough such items exist
// anywhere and go on once some have left the world.
//
// Not saved: an owner makes fresh producers in its init hook, so after
// loading each one waits a full interval from its owner's initialisation.
//
// Everything runs on "ProcessingWorker": update in the entity frame, the
// count as a later job there, and the callbacks carry no worker.
#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/AI.h"
#include "framework/Callback.h"
#include "framework/math/GrelkVector.h"
#include "game/items/ItemTypes.h"

namespace grelk {

class ProduceItemsComponent : public framework::component::AI {
 public:
  using ProduceCallback = framework::Callback<void (*)(bool)>;

  ProduceItemsComponent(const std::shared_ptr<framework::Entity>& owner, const InventoryItemType& itemType,
                        const framework::Vector4d& position, const double& interval, const double& value);

  // The first item comes one interval after the owner is initialised, not
  // after construction.
  void init() override;
  void update() override;

  // Asks the processing for the world's count of the item's scene type; the
  // answer goes to onItemCount, holding this component alive until then.
  void requestItemCount(const ProduceCallback& produce);
  void onItemCount(int count, const ProduceCallback& produce);
  // True creates the item and adds it to the game state's processing.
  void produceItem(bool produce);

  InventoryItemType getItemType() const { return m_ItemType; }
  const framework::Vector4d& getItemPosition() const { return m_ItemPosition; }
  double getInterval() const { return m_Interval; }
  double getValue() const { return m_Value; }
  std::int32_t getItemSceneType() const { return m_SceneType; }
  std::int32_t getLimit() const { return m_Limit; }
  double getLastProductionTime() const { return m_LastProduction.load(); }

 private:
  // Written by init and update; init may run on another thread than the
  // entity frame when the component joins an owner that is already running.
  std::atomic<double> m_LastProduction;
  const double m_Interval;
  const InventoryItemType m_ItemType;
  const double m_Value;
  const framework::Vector4d m_ItemPosition;
  const std::int32_t m_SceneType;
  const std::int32_t m_Limit;
};

}  // namespace grelk
