/*
 * Funnels start, stop and the four message handlers into want(), which turns the wanted state into
 * add and remove requests.
 */
#include "framework/components/GlowComponent.h"

#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/GraphicsMessages.h"

namespace framework::component {

using namespace framework::messages;

GlowComponent::GlowComponent(const std::shared_ptr<Entity>& owner, const std::shared_ptr<NodeComponent>& node)
    : AI(owner), m_Node(node) {}

void GlowComponent::init() {
  connectWeakly(*this, &GlowComponent::onSwitchOff);
  connectWeakly(*this, &GlowComponent::onSwitchOn);
  connectWeakly(*this, &GlowComponent::onSwitchOffAction);
  connectWeakly(*this, &GlowComponent::onGlowRemoved);
}

void GlowComponent::start() { glowOn(); }

void GlowComponent::stop() { glowOff(); }

void GlowComponent::glowOn() { want(true); }

void GlowComponent::glowOff() { want(false); }

bool GlowComponent::isGlowing() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Glowing;
}

void GlowComponent::want(bool glowing) {
  if (!m_Node) return;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Switches made during a send collapse into the last one: off and on again while an add
    // request goes out leaves nothing more to send.
    m_Wanted = glowing;
    // Another thread (or this one, further up the stack) is sending and
    // will send this switch too.
    if (m_Sending) return;
    m_Sending = true;
  }
  for (;;) {
    bool next;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      // Comparing and clearing m_Sending share one locked step: a switch recorded earlier is seen
      // here, a later one finds m_Sending false and sends for itself. Split apart, a switch could
      // be lost in between.
      if (m_Glowing == m_Wanted) {
        m_Sending = false;
        return;
      }
      next = m_Wanted;
      m_Glowing = next;
    }
    if (next) {
      sendToProcessing(AddGlowMessage(m_Node));
    } else {
      sendToProcessing(RemoveGlowMessage(m_Node));
    }
  }
}

}  // namespace framework::component
