#pragma once
// The portal exchange: a portal without partner asks every portal (87), a
// portal sends the player to its partner (88), the player says it travelled
// (89). The portal type belongs to the items layer and is only declared.
#include <memory>

#include "framework/Callback.h"
#include "framework/messages/Message.h"

namespace grelk {

class Portal;

// 87: every portal answers with itself through the reply path.
class FindPortalMessage : public framework::messages::Message<87, framework::messages::kWorldMessage> {
 public:
  using Reply = framework::Callback<void (*)(const std::shared_ptr<Portal>&)>;

  FindPortalMessage() = default;
  explicit FindPortalMessage(const Reply& reply) : m_Reply(reply) {}

  const Reply& getReply() const { return m_Reply; }

 private:
  Reply m_Reply;
};

// 88: move the player to this portal.
class TeleportToPortalMessage : public framework::messages::Message<88, framework::messages::kWorldMessage> {
 public:
  TeleportToPortalMessage() = default;
  explicit TeleportToPortalMessage(const std::shared_ptr<Portal>& portal) : m_Portal(portal) {}

  std::shared_ptr<Portal> getPortal() const { return m_Portal; }

 private:
  std::shared_ptr<Portal> m_Portal;
};

// 89: the player has just travelled through a portal.
class TeleportedMessage : public framework::messages::Message<89, framework::messages::kWorldMessage> {};

}  // namespace grelk
