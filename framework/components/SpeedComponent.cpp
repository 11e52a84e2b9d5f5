#include "framework/components/SpeedComponent.h"

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/ExperienceExchange.h"
#include "framework/components/Timing.h"
#include "framework/data/DataMap.h"
#include "framework/messages/families/ValueFamilies.h"

namespace framework::component {

using namespace framework::messages;

void SpeedComponent::init() {
  connectWeakly(*this, &SpeedComponent::onGetExperience);
  connectWeakly(*this, &SpeedComponent::onSetExperience);
  connectWeakly(*this, &SpeedComponent::onSpeed);
  double maximum;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Levels.append({1, 0.0, 7.0});
    m_Levels.append({2, 50.0, 10.0});
    m_Levels.append({3, 100.0, 13.0});
    m_Levels.append({4, 200.0, 16.0});
    m_Levels.append({5, 1000.0, 20.0});
    m_Levels.append({6, 5000.0, 25.0});
    m_Levels.append({7, 10000.0, 30.0});
    // A level loaded before the table existed is checked against it now.
    m_Levels.fitLevelToRows("SpeedXP");
    m_MaxSpeed = m_Levels.getCurrentValue();
    maximum = m_MaxSpeed;
  }
  announceMaximum(maximum);
}

void SpeedComponent::announceMaximum(double maximum) { sendMessage(HealthMessage_base<29>(maximum)); }

void SpeedComponent::update() {
  const double now = getElapsedSeconds();
  if (!moreThanMilliseconds(m_LastReportTime.load(), now, 100)) return;
  sendToProcessing(FullHealthMessage_base<35>(m_CurrentSpeed.load(), getMaxSpeed()));
  m_LastReportTime.store(now);
}

void SpeedComponent::onSpeed(const VectorMessage_base<94>& message) { m_CurrentSpeed.store(message.getFactor()); }

void SpeedComponent::onGetExperience(
    const GetExperienceMessage_base<231, TellExperienceMessage_base<234>, SetExperienceMessage<237>>& message) {
  tellExperience<TellExperienceMessage_base<234>>(message.getEntity(), getLevels());
}

void SpeedComponent::onSetExperience(const SetExperienceMessage<237>& message) {
  double maximum;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Levels.setLevel(message.getValue());
    m_MaxSpeed = m_Levels.getCurrentValue();
    maximum = m_MaxSpeed;
  }
  announceMaximum(maximum);
}

bool SpeedComponent::save(const std::string& prefix, std::shared_ptr<data::DataMap>& map) {
  if (!map) return false;
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Levels.save(data::makeKey(prefix, "SpeedXP"), *map);
  return true;
}

bool SpeedComponent::load(const std::string& prefix, std::shared_ptr<data::DataMap>& map) {
  if (!map) return false;
  double maximum;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Levels.load(data::makeKey(prefix, "SpeedXP"), *map);
    m_MaxSpeed = m_Levels.getCurrentValue();
    maximum = m_MaxSpeed;
  }
  announceMaximum(maximum);
  return true;
}

double SpeedComponent::getMaxSpeed() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_MaxSpeed;
}

std::int32_t SpeedComponent::getLevel() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Levels.getLevel();
}

ExperienceLevels SpeedComponent::getLevels() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Levels;
}

}  // namespace framework::component
