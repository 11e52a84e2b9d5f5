#pragma once
// 170: play a sound. Sent through the Processing it goes straight to the
// sound engine; sent to an entity it is played only through the entity's
// sound component, which drops it while the entity's previous sound is
// younger than the minimum interval.
#include <cstdint>
#include <string>
#include <utility>

#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"

namespace framework::messages {

class SoundMessage : public Message<170, kWorldMessage> {
 public:
  SoundMessage() = default;
  // Note the order: name and interval first, then the vectors in field order.
  SoundMessage(std::string soundName, std::int32_t minimumIntervalMs, const Vector4d& sourcePosition,
               const Vector4d& listenerPosition, const Vector4d& listenerDirection)
      : m_SourcePosition(sourcePosition),
        m_ListenerPosition(listenerPosition),
        m_ListenerDirection(listenerDirection),
        m_SoundName(std::move(soundName)),
        m_MinimumIntervalMs(minimumIntervalMs) {}

  Vector4d getSourcePosition() const { return m_SourcePosition; }
  Vector4d getListenerPosition() const { return m_ListenerPosition; }
  Vector4d getListenerDirection() const { return m_ListenerDirection; }
  const std::string& getSoundName() const { return m_SoundName; }
  std::int32_t getMinimumInterval() const { return m_MinimumIntervalMs; }

 private:
  Vector4d m_SourcePosition;
  Vector4d m_ListenerPosition;
  Vector4d m_ListenerDirection;
  std::string m_SoundName;  // e.g. "audio/pick.wav"
  std::int32_t m_MinimumIntervalMs = 0;
};

}  // namespace framework::messages
