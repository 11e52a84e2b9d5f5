/*
 * The maximum speed is derived from the current row of a level table: init, load and a bought
 * level each recompute it under the lock, copy it to a local and announce the copy after
 * unlocking. The body's speed takes a separate path, stored in an atomic by its handler and read
 * by update for the periodic report.
 */
#include "framework/components/SpeedComponent.h"

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/ExperienceExchange.h"
#include "framework/components/Timing.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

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
    // Read after the fit, so the maximum belongs to the row the level ended on; level 3 gives 13.
    m_MaxSpeed = m_Levels.getCurrentValue();
    maximum = m_MaxSpeed;
  }
  announceMaximum(maximum);
}

void SpeedComponent::announceMaximum(double maximum) { sendMessage(MaxSpeedMessage(maximum)); }

void SpeedComponent::update() {
  const double now = getElapsedSeconds();
  // A gap of 100 whole milliseconds is still too short, 101 passes. Skipped frames leave the stamp
  // alone, so their time adds up.
  if (!moreThanMilliseconds(m_LastReportTime.load(), now, 100)) return;
  sendToProcessing(SpeedReportMessage(m_CurrentSpeed.load(), getMaxSpeed()));
  m_LastReportTime.store(now);
}

void SpeedComponent::onSpeed(const VelocityReportMessage& message) { m_CurrentSpeed.store(message.getFactor()); }

void SpeedComponent::onGetExperience(
    const GetSpeedExperienceMessage& message) {
  // getLevels returns a copy and has released the lock by the time the reply is built.
  tellExperience<TellSpeedExperienceMessage>(message.getEntity(), getLevels());
}

void SpeedComponent::onSetExperience(const SetSpeedLevelMessage& message) {
  double maximum;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Levels.setLevel(message.getValue());
    // The maximum is read back from the table instead of the message, so it matches whatever level
    // the table now holds.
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
    // If load runs before init, the table has no rows yet and 0 is announced here; init announces
    // the maximum again once the rows exist.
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
