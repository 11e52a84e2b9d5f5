#pragma once
// Makes one scene node of its owner glow while the owner lives: it asks
// Graphics, through the Processing, to put the node on the glow pass (151)
// when it starts and on message 49, and to take it off (152) when it stops
// and on messages 47, 48 and 152 sent to the owner. Requests alternate
// strictly, starting with 151; a component without a node stays dark.
//
// Threads: start and stop run on the entity frame, the switches on whatever
// thread sends them. A switch records the wanted state under a small lock;
// one thread at a time sends the requests that bring the sent state to the
// wanted one, so requests never overtake each other and never repeat, and
// no lock is held while a request goes out. A switch that arrives while
// another thread is sending is sent by that thread.
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/families/ComponentFamilies.h"

namespace framework::component {

class GlowComponent : public AI {
 public:
  GlowComponent(const std::shared_ptr<Entity>& owner, const std::shared_ptr<NodeComponent>& node);

  // Subscribes off to 47, on to 49, off to 48 and off to 152, in this order.
  void init() override;
  void start() override;
  void stop() override;

  void glowOn();
  void glowOff();
  // The state last requested of Graphics.
  bool isGlowing() const;

 private:
  void onSwitchOff(const messages::DestroyedMessage&) { glowOff(); }
  void onSwitchOn(const messages::ShadowOnMessage&) { glowOn(); }
  void onSwitchOffAction(const messages::ShadowOffMessage&) { glowOff(); }
  void onGlowRemoved(const messages::RemoveGlowMessage&) { glowOff(); }
  void want(bool glowing);

  const std::shared_ptr<NodeComponent> m_Node;
  mutable std::mutex m_Lock;
  bool m_Wanted = false;
  bool m_Glowing = false;  // what the last request sent said
  bool m_Sending = false;
};

}  // namespace framework::component
