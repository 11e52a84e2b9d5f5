/*
 * Keeps a running point total that messages and loading change, and publishes the new value to the
 * Processing. Additions go through a clamped sum and an atomic swap loop, so no lock is needed;
 * loading overwrites the total outright.
 */
#include "framework/components/ExperienceComponent.h"

#include <limits>

#include "framework/components/ConnectWeakly.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"

namespace framework::component {

using namespace framework::messages;

std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
  // Summed in 64 bits because signed 32-bit overflow is undefined: 2147483600 + 100 gives
  // 2147483700, which is cut to 2147483647.
  const std::int64_t sum = std::int64_t(a) + std::int64_t(b);
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

ExperienceComponent::ExperienceComponent(const std::shared_ptr<Entity>& owner) : AI(owner) {}

void ExperienceComponent::init() { connectWeakly(*this, &ExperienceComponent::onAddExperience); }

void ExperienceComponent::onAddExperience(const AddExperienceMessage& message) {
  // When another thread changes the total first, compare_exchange_weak fails and puts the current
  // total in before, so the sum is worked out again from that.
  std::int32_t before = m_Total.load();
  std::int32_t after = saturatingAdd(before, message.getValue());
  while (!m_Total.compare_exchange_weak(before, after)) after = saturatingAdd(before, message.getValue());
  sendToProcessing(ExperienceTotalMessage(after));
  // Also for a charge and for 0 points; the sound component keeps the coins
  // from ringing faster than the interval.
  sendMessage(SoundMessage(kCoinSound, kCoinSoundInterval, Vector4d(), Vector4d(), Vector4d()));
}

bool ExperienceComponent::save(const std::string& prefix, std::shared_ptr<data::DataMap>& map) {
  if (!map) return false;
  map->setKey(prefix, "CurrentXP", m_Total.load());
  return true;
}

bool ExperienceComponent::load(const std::string& prefix, std::shared_ptr<data::DataMap>& map) {
  // Without a map the total stays as it was and nothing is sent.
  if (!map) return false;
  std::int32_t total = 0;
  map->readOrDefault(prefix, "CurrentXP", total, 0);
  m_Total.store(total);
  sendToProcessing(ExperienceTotalMessage(total));
  return true;
}

}  // namespace framework::component
