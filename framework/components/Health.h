#pragma once
// Hit points of an entity. Damage (2) lowers them but never below 0, healing
// (3) and restoring (7) fill up to full health, and a bought level (235)
// raises full health along the table below. Every change that sets the
// health is reported to the owner as (health, full health) in message 4;
// what a loss or an empty health means is the owner's business. With the
// send-to-graphics flag the health fraction goes to Graphics (6); with the
// remove-without-health flag a hit on an entity without health removes it.
//
//   level  cost  full health
//     1     10      9000
//     2     20     18000
//     3     30     36000
//     4     40    100000
//
// Threads: damage comes from the physics thread, healing and levels from the
// entity frame and the menus. The numbers and the table sit behind one small
// lock, taken only to read or change them; every message goes out after it
// is released, carrying the values of that one change.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "framework/AI.h"
#include "framework/components/ExperienceLevels.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/families/EntityFamilies.h"

namespace framework::component {

class Health : public AI {
 public:
  Health(const std::shared_ptr<Entity>& owner, bool sendToGfx, bool removeWithoutHealth, double health,
         double fullHealth);

  // Subscribes (2, 3, 229, 235, 7 in this order), then builds the table and
  // picks the starting level from full health.
  void init() override;
  // With the send-to-graphics flag: the initial health's fraction.
  void start() override;
  bool save(const std::string& prefix, std::shared_ptr<data::DataMap>& map) override;
  // Sends nothing; full health comes from its own key, not from the level.
  bool load(const std::string& prefix, std::shared_ptr<data::DataMap>& map) override;

  void onDamage(const messages::DamageMessage& message);
  void onHeal(const messages::HealMessage& message);
  void onGetExperience(const messages::GetHealthExperienceMessage& message);
  void onSetExperience(const messages::SetHealthLevelMessage& message);
  void restoreFullHealth(const messages::RestoreHealthMessage& message);

  double getHealth() const;
  double getInitialHealth() const;
  double getFullHealth() const;
  std::int32_t getLevel() const;
  ExperienceLevels getLevels() const;
  bool getSendToGfx() const { return m_SendToGfx.load(); }
  bool getRemoveWithoutHealth() const { return m_RemoveWithoutHealth.load(); }

 private:
  void report(double health, double fullHealth);
  void sendToGfx(double health, double fullHealth);
  void buildLevels();

  mutable std::mutex m_Lock;
  double m_Health;
  double m_InitialHealth;
  double m_FullHealth;
  ExperienceLevels m_Levels;
  std::atomic<bool> m_RemoveWithoutHealth;
  std::atomic<bool> m_SendToGfx;
};

}  // namespace framework::component
