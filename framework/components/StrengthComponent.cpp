/*
 * Current strength, maximum strength and the level table share one mutex. Food and bought levels
 * change the numbers under the lock, copy both to locals and report them after unlocking, so the
 * two numbers in a report belong to the same moment and a handler reached by the send can call the
 * getters without blocking itself. init builds the table, start sends the first report, and load
 * changes only the stored state.
 */
#include "framework/components/StrengthComponent.h"

#include <cmath>

#include "framework/components/ConnectWeakly.h"
#include "framework/components/ExperienceExchange.h"
#include "framework/components/SavedValues.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"

namespace framework::component {

using namespace framework::messages;

StrengthComponent::StrengthComponent(const std::shared_ptr<Entity>& owner, const double& current,
                                     const double& maximum)
    : AI(owner), m_Current(current), m_Maximum(maximum) {}

void StrengthComponent::init() {
  connectWeakly(*this, &StrengthComponent::onAddStrength);
  connectWeakly(*this, &StrengthComponent::onGetExperience);
  connectWeakly(*this, &StrengthComponent::onSetExperience);
  std::lock_guard<std::mutex> lock(m_Lock);
  // Starting from an empty table keeps a repeated init from adding the rows twice. A level loaded
  // earlier is dropped with the old table and picked again from m_Maximum, which load restores
  // too.
  m_Levels = ExperienceLevels();
  m_Levels.append({1, 0.0, 2.0});
  m_Levels.append({2, 10.0, 5.0});
  m_Levels.append({3, 50.0, 10.0});
  m_Levels.append({4, 100.0, 20.0});
  m_Levels.pickStartingLevel(m_Maximum);
}

void StrengthComponent::start() {
  double current, maximum;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    current = m_Current;
    maximum = m_Maximum;
  }
  report(current, maximum);
}

void StrengthComponent::report(double current, double maximum) {
  sendMessage(StrengthReportMessage(current, maximum));
}

void StrengthComponent::onAddStrength(const AddStrengthMessage& message) {
  const double amount = message.getAmount();
  double current, maximum;
  {
    // The negated comparison below also returns when either stored number is NaN. A NaN amount
    // must be stopped there as well, since it would slip past the clamp and stay in m_Current.
    std::lock_guard<std::mutex> lock(m_Lock);
    // Strength above the maximum (made so) is left alone.
    if (!(m_Maximum >= m_Current) || std::isnan(amount)) return;
    m_Current += amount;
    // With 4 of 5, an amount of 3 gives 7 and is cut back to 5.
    if (m_Current > m_Maximum) m_Current = m_Maximum;
    current = m_Current;
    maximum = m_Maximum;
  }
  report(current, maximum);
}

void StrengthComponent::onGetExperience(
    const GetStrengthExperienceMessage& message) {
  tellExperience<TellStrengthExperienceMessage>(message.getEntity(), getLevels());
}

void StrengthComponent::onSetExperience(const SetStrengthLevelMessage& message) {
  double current, maximum;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Levels.setLevel(message.getValue());
    // Level 3 makes the maximum 10, so 5 of 10 is reported.
    m_Maximum = m_Levels.getCurrentValue();
    // A new level starts at half its strength, whatever there was.
    m_Current = m_Maximum * 0.5;
    current = m_Current;
    maximum = m_Maximum;
  }
  report(current, maximum);
}

bool StrengthComponent::save(const std::string& prefix, std::shared_ptr<data::DataMap>& map) {
  if (!map) return false;
  std::lock_guard<std::mutex> lock(m_Lock);
  map->set("CurrentStrength", m_Current);
  // The maximum is saved on its own because it need not match a table row: the constructor accepts
  // any value.
  map->set("MaxStrength", m_Maximum);
  m_Levels.save(data::makeKey(prefix, "StrengthXP"), *map);
  return true;
}

bool StrengthComponent::load(const std::string& prefix, std::shared_ptr<data::DataMap>& map) {
  if (!map) return false;
  std::lock_guard<std::mutex> lock(m_Lock);
  loadFiniteDouble(*map, "", "CurrentStrength", m_Current);
  // The maximum comes from its own key and is not recomputed from the level loaded next. A missing
  // or refused number keeps its present value, and load still returns true.
  loadFiniteDouble(*map, "", "MaxStrength", m_Maximum);
  m_Levels.load(data::makeKey(prefix, "StrengthXP"), *map);
  return true;
}

double StrengthComponent::getCurrent() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Current;
}

double StrengthComponent::getMaximum() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Maximum;
}

std::int32_t StrengthComponent::getLevel() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Levels.getLevel();
}

ExperienceLevels StrengthComponent::getLevels() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Levels;
}

}  // namespace framework::component
