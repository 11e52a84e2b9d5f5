#pragma once
// What every placement preview shares: it marks its owner as a preview
// (scene type 13) and ends one of two ways. Placed (PlacePreviewMessage to
// the owner): the preview component leaves, the owner stays and turns into
// the placed object by its own handler. Cancelled (any GuiMessage, a menu or
// window opening): the player lets go of the owner and the owner leaves the
// world. Whichever comes first wins; the other is ignored after it.
//
// Threads: placing runs on the player tool's thread, cancelling on the
// thread that sends the window command; the ending is one atomic flag.
#include <atomic>
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"

namespace framework::component {
class NodeComponent;
}

namespace grelk {

class PreviewComponent : public framework::component::AI {
 public:
  using NodePtr = std::shared_ptr<framework::component::NodeComponent>;

  PreviewComponent(const std::shared_ptr<framework::Entity>& owner, const NodePtr& node);
  ~PreviewComponent() override;

  void init() override;

  void onPlaced(const framework::messages::PlacePreviewMessage& message);
  void onCancel(const grelk::gui::GuiMessage& message);

  bool hasEnded() const { return m_Ended.load(); }
  const NodePtr& getNode() const { return m_Node; }

 protected:
  // To the game state's player, when there is one.
  void sendToPlayer(const framework::messages::Message_base& message) const;

 private:
  const NodePtr m_Node;
  std::atomic<bool> m_Ended{false};
};

}  // namespace grelk
