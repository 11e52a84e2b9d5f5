/*
 * Keeps an entity's health, its maximum and its level table consistent while messages change them.
 * A handler changes the numbers under the lock, copies health and maximum into locals, and passes
 * the copies to report() and sendToGfx() once the lock is gone. Those two send messages, so
 * calling them with the lock held could deadlock as soon as a receiver asks this component for a
 * value. The table is filled by init(), so level messages have rows to work with only after it.
 */
#include "framework/components/Health.h"

#include <cmath>

#include "framework/components/ConnectWeakly.h"
#include "framework/components/ExperienceExchange.h"
#include "framework/components/SavedValues.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"

namespace framework::component {

using namespace framework::messages;

Health::Health(const std::shared_ptr<Entity>& owner, bool sendToGfx, bool removeWithoutHealth, double health,
               double fullHealth)
    : AI(owner),
      m_Health(health),
      m_InitialHealth(health),
      m_FullHealth(fullHealth),
      m_RemoveWithoutHealth(removeWithoutHealth),
      m_SendToGfx(sendToGfx) {}

void Health::init() {
  connectWeakly(*this, &Health::onDamage);
  connectWeakly(*this, &Health::onHeal);
  connectWeakly(*this, &Health::onGetExperience);
  connectWeakly(*this, &Health::onSetExperience);
  connectWeakly(*this, &Health::restoreFullHealth);
  buildLevels();
}

void Health::buildLevels() {
  std::lock_guard<std::mutex> lock(m_Lock);
  // Starting from an empty table keeps a repeated init() from appending the rows twice. It also
  // drops the level held so far; the level is then picked again from full health.
  m_Levels = ExperienceLevels();
  m_Levels.append({1, 10.0, 9000.0});
  m_Levels.append({2, 20.0, 18000.0});
  m_Levels.append({3, 30.0, 36000.0});
  m_Levels.append({4, 40.0, 100000.0});
  // A full health of 20000 lies above 9000 and 18000 but not 36000, so the level is 1 + 2 = 3,
  // while full health itself stays 20000.
  m_Levels.pickStartingLevel(m_FullHealth);
}

void Health::start() {
  double initial, full;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    initial = m_InitialHealth;
    full = m_FullHealth;
  }
  sendToGfx(initial, full);
}

void Health::report(double health, double fullHealth) { sendMessage(HealthReportMessage(health, fullHealth)); }

void Health::sendToGfx(double health, double fullHealth) {
  if (!m_SendToGfx.load()) return;
  // A fraction of no maximum means nothing; Graphics would divide by 0.
  if (!(fullHealth > 0.0)) return;
  // Health 4500 of 9000 sends 0.5. The value can exceed 1, since health above full health is
  // possible and is not capped here.
  sendToProcessing(HealthFractionMessage(health / fullHealth, getOwner()));
}

void Health::onDamage(const DamageMessage& message) {
  const double amount = message.getFactor();
  bool dead = false;
  bool changed = false;
  double health, full;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Tested before the subtraction, so the hit that empties the health is still reported and only
    // the next one removes the entity. From health 100, a damage of 150 leaves 0 and a report; a
    // further hit finds 0 and removes.
    dead = m_RemoveWithoutHealth.load() && m_Health <= 0.0;
    // A damage that is not a number would leave the health no number either.
    if (!dead && m_Health > 0.0 && !std::isnan(amount)) {
      m_Health -= amount;
      if (m_Health < 0.0) m_Health = 0.0;
      changed = true;
    }
    health = m_Health;
    full = m_FullHealth;
  }
  if (dead) {
    if (std::shared_ptr<Entity> owner = getOwner()) owner->removeFromProcessing();
    return;
  }
  // A hit that changed nothing, such as one on empty health without the remove flag, makes no
  // report but still refreshes the fraction.
  if (changed) report(health, full);
  sendToGfx(health, full);
}

void Health::onHeal(const HealMessage& message) {
  const double amount = message.getAmount();
  double health, full;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Health above full health (made so) is left alone.
    if (!(m_FullHealth >= m_Health) || std::isnan(amount)) return;
    m_Health += amount;
    // At 8500 of 9000, healing 1000 gives 9500, cut to 9000. Healing at exactly full health also
    // gets here and is reported, although the number stays the same.
    if (m_Health > m_FullHealth) m_Health = m_FullHealth;
    health = m_Health;
    full = m_FullHealth;
  }
  report(health, full);
  sendToGfx(health, full);
}

void Health::restoreFullHealth(const RestoreHealthMessage&) {
  double full;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Unlike healing, this also brings health above the maximum down to it.
    m_Health = m_FullHealth;
    full = m_FullHealth;
  }
  report(full, full);
  sendToGfx(full, full);
}

void Health::onGetExperience(
    const GetHealthExperienceMessage& message) {
  // getLevels() hands over a copy, so the lock is already released when the answer is built and
  // sent.
  tellExperience<TellHealthExperienceMessage>(message.getEntity(), getLevels());
}

void Health::onSetExperience(const SetHealthLevelMessage& message) {
  double health, full;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Levels.setLevel(message.getValue());
    // Must follow setLevel(), which has brought the level into the table. A request for level 9
    // becomes 4 and gives 100000. Health itself is not touched: 9000 after a rise to level 2 shows
    // as 9000 / 18000 = 0.5.
    m_FullHealth = m_Levels.getCurrentValue();
    health = m_Health;
    full = m_FullHealth;
  }
  // The new maximum shows in the next health report.
  sendToGfx(health, full);
}

bool Health::save(const std::string& prefix, std::shared_ptr<data::DataMap>& map) {
  if (!map) return false;
  // One lock over all the keys, so a hit from another thread cannot fall between the saved health
  // and the saved level.
  std::lock_guard<std::mutex> lock(m_Lock);
  map->setKey(prefix, "Health", m_Health);
  map->setKey(prefix, "InitialHealth", m_InitialHealth);
  map->setKey(prefix, "FullHealth", m_FullHealth);
  map->setKey(prefix, "RemoveWithoutHealth", m_RemoveWithoutHealth.load());
  map->setKey(prefix, "SendToGfx", m_SendToGfx.load());
  m_Levels.save(data::makeKey(prefix, "Health"), *map);
  return true;
}

bool Health::load(const std::string& prefix, std::shared_ptr<data::DataMap>& map) {
  if (!map) return false;
  // The flags are atomics, so plain copies go through loadBool and are stored back below.
  bool removeWithoutHealth = m_RemoveWithoutHealth.load();
  bool sendToGfx = m_SendToGfx.load();
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    loadFiniteDouble(*map, prefix, "Health", m_Health);
    loadFiniteDouble(*map, prefix, "InitialHealth", m_InitialHealth);
    loadFiniteDouble(*map, prefix, "FullHealth", m_FullHealth);
    loadBool(*map, prefix, "RemoveWithoutHealth", removeWithoutHealth);
    loadBool(*map, prefix, "SendToGfx", sendToGfx);
    m_Levels.load(data::makeKey(prefix, "Health"), *map);
  }
  m_RemoveWithoutHealth.store(removeWithoutHealth);
  m_SendToGfx.store(sendToGfx);
  return true;
}

double Health::getHealth() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Health;
}

double Health::getInitialHealth() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_InitialHealth;
}

double Health::getFullHealth() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_FullHealth;
}

std::int32_t Health::getLevel() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Levels.getLevel();
}

ExperienceLevels Health::getLevels() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Levels;
}

}  // namespace framework::component
