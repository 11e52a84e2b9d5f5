/*
 * Converts lost health into experience points, within a budget of m_Value. Marked damage arms the
 * component, and the next usable health report turns the drop since the previous one into points;
 * marked damage on an enemy already at zero asks for everything left. Both paths end in
 * giveExperience, which keeps the running total and sends the payment.
 */
#include "game/creatures/activities/GiveExperienceComponent.h"

#include <cmath>

#include "framework/Entity.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/PlayerIsOwnerComponent.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/platform/Logging.h"
#include "game/items/CreatureQuarry.h"

namespace grelk {

namespace fm = framework::messages;

GiveExperienceComponent::GiveExperienceComponent(const std::shared_ptr<framework::Entity>& owner,
                                                 const std::int32_t& value)
    : AI(owner), m_Value(value) {}

void GiveExperienceComponent::init() {
  framework::component::connectWeakly(*this, &GiveExperienceComponent::onDamage);
  framework::component::connectWeakly(*this, &GiveExperienceComponent::onHealthReport);
}

void GiveExperienceComponent::onDamage(const fm::DamageMessage& message) {
  if (!takeOwnerMark(message.getEntity())) return;
  bool killed;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Reads the fraction stored by the last usable report; before the first one it is 1.0, so the
    // enemy counts as alive.
    killed = m_LastFraction <= 0.0;
    m_Armed = true;
  }
  if (killed) giveExperience(m_Value);
}

bool GiveExperienceComponent::takeOwnerMark(const std::shared_ptr<framework::Entity>& source) {
  if (!source) return false;
  for (const auto& component : source->getComponents()) {
    auto mark = std::dynamic_pointer_cast<framework::component::PlayerIsOwnerComponent>(component);
    // Being listed is not enough: only a mark whose take() succeeds counts, as a spent one may
    // still await its removal.
    if (mark && mark->take()) {
      source->removeComponent(mark);
      return true;
    }
  }
  return false;
}

void GiveExperienceComponent::onHealthReport(const fm::HealthReportMessage& message) {
  // A report without a full health to measure against tells no share: it
  // neither pays nor moves the last fraction.
  const double maximum = message.getMaximum();
  // Written as a negation so that a NaN maximum is turned away too.
  if (!(maximum > 0.0)) return;
  const double fraction = message.getValue() / maximum;
  if (!std::isfinite(fraction)) return;
  bool pay = false;
  double points = 0.0;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Armed) {
      // With a value of 100, a drop from 0.8 to 0.5 gives 30 points. A rise gives a negative
      // number, which pays nothing but still disarms.
      points = (m_LastFraction - fraction) * m_Value;
      pay = points > 0.0;
      m_Armed = false;
      GRELK_DEBUG("experience: " << points);
    }
    // Moved on by unarmed reports too, so health lost to others is not charged to the player's
    // next hit.
    m_LastFraction = fraction;
  }
  if (pay) giveExperience(points);
}

void GiveExperienceComponent::giveExperience(double points) {
  std::int32_t paid = 0;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    const double rest = m_Value - m_Given;
    GRELK_DEBUG("Exp: " << points << ", restexp:" << rest);
    // A share of 0.3 is raised to 1; a share of 2.6 adds 2.6 to m_Given and is sent rounded, as 3.
    if (rest > points && points > 0.0) {
      if (points < 1.0) points = 1.0;
      m_Given += points;
      paid = static_cast<std::int32_t>(points + 0.5);
      GRELK_DEBUG("Exp: " << points);
    } else if (rest > 0.5) {
      // Brings m_Given up to m_Value, so later calls find no rest and return without sending. A
      // kill comes this way, since the rest is never above the full value it asks for.
      m_Given += rest;
      paid = static_cast<std::int32_t>(rest);
      GRELK_DEBUG("Restexp:" << rest);
    } else {
      return;
    }
  }
  sendToPlayer(paid);
}

void GiveExperienceComponent::sendToPlayer(std::int32_t points) {
  if (const std::shared_ptr<framework::Entity> player = creatureQuarry()) {
    player->sendMessage(fm::AddExperienceMessage(points));
  }
}

bool GiveExperienceComponent::isArmed() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Armed;
}

double GiveExperienceComponent::getLastFraction() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_LastFraction;
}

double GiveExperienceComponent::getGiven() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Given;
}

}  // namespace grelk
