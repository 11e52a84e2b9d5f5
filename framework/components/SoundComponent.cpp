/*
 * Sounds are gated by the time of the last one let through, and accepted messages are passed on
 * unchanged.
 */
#include "framework/components/SoundComponent.h"

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/Timing.h"

namespace framework::component {

SoundComponent::SoundComponent() : m_LastSoundTime(getElapsedSeconds()) {}

void SoundComponent::init() { connectWeakly(*this, &SoundComponent::onSound); }

void SoundComponent::onSound(const messages::SoundMessage& message) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    const double now = getElapsedSeconds();
    // The new message's interval counts, not the previous sound's.
    if (m_Recent && moreThanMilliseconds(m_LastSoundTime, now, message.getMinimumInterval())) m_Recent = false;
    if (m_Recent) return;
    // Stamp and flag change under the same lock as the test, so two threads cannot both pass on
    // the same old stamp.
    m_LastSoundTime = now;
    m_Recent = true;
  }
  sendToProcessing(message);
}

}  // namespace framework::component
