#pragma once
// A wireframe cube around an entity while the player's view ray selects it:
// each selection notice (ShowAimMarkerMessage sent to the entity) shows the
// cube at the entity's position plus its offset (zero but for objects whose
// position is their foot); the first entity frame that finds no notice
// since the one before hides it again.
//
// Threads: notices come on the thread of the player's tool (the physics
// thread), frames on "ProcessingWorker". The only shared state is one atomic
// flag; showing and hiding go through the cube component's activation, which
// queues the engine change to the render thread in the order it was made.
#include <atomic>
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/items/SelectionHook.h"

namespace framework::component {
class NodeComponent;
}

namespace grelk {

class SelectableWithRaycastComponent : public framework::component::AI, public ViewRaySelectable {
 public:
  SelectableWithRaycastComponent(const std::shared_ptr<framework::Entity>& owner, double size,
                                 const framework::Vector4d& offset = framework::Vector4d());
  ~SelectableWithRaycastComponent() override;

  void init() override;
  void start() override;
  void update() override;

  void onSelected(const framework::messages::ShowAimMarkerMessage& message);

  double getSize() const { return m_Size; }
  // The cube; empty before init or when it could not be made.
  const std::shared_ptr<framework::component::NodeComponent>& getHighlight() const { return m_Highlight; }

 private:
  std::atomic<bool> m_Selected{false};
  // Set once by init, before any handler is connected; read-only after.
  std::shared_ptr<framework::component::NodeComponent> m_Highlight;
  const double m_Size;
  const framework::Vector4d m_Offset;
};

}  // namespace grelk
