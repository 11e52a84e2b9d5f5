#pragma once
// The player's strength: a current value that food (28) raises up to a
// maximum, and the maximum, raised by a bought level (236). Every change is
// reported to the owner as (current, maximum) in message 26; the walking and
// flying drive takes its fuel figures from the maximum.
//
//   level  cost  maximum strength
//     1      0         2
//     2     10         5
//     3     50        10
//     4    100        20
//
// Threads: the two numbers and the table sit behind one small lock; reports
// go out after it is released.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "framework/AI.h"
#include "framework/components/ExperienceLevels.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"

namespace framework::component {

class StrengthComponent : public AI {
 public:
  StrengthComponent(const std::shared_ptr<Entity>& owner, const double& current, const double& maximum);

  // Subscribes (28, 230, 236 in this order), then builds the table and picks
  // the starting level from the maximum.
  void init() override;
  // Reports (current, maximum) once.
  void start() override;
  // "CurrentStrength" and "MaxStrength" at the map's top level (not under
  // the prefix), the level at prefix/StrengthXP/CurrentXPLevel.
  bool save(const std::string& prefix, std::shared_ptr<data::DataMap>& map) override;
  // Sends nothing.
  bool load(const std::string& prefix, std::shared_ptr<data::DataMap>& map) override;

  void onAddStrength(const messages::AddStrengthMessage& message);
  void onGetExperience(const messages::GetStrengthExperienceMessage& message);
  void onSetExperience(const messages::SetStrengthLevelMessage& message);

  double getCurrent() const;
  double getMaximum() const;
  std::int32_t getLevel() const;
  ExperienceLevels getLevels() const;

 private:
  void report(double current, double maximum);

  mutable std::mutex m_Lock;
  double m_Current;
  double m_Maximum;
  ExperienceLevels m_Levels;
};

}  // namespace framework::component
