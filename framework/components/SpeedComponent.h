#pragma once
// The player's speed: the maximum, raised by a bought level (237) along the
// table below, and the body's current speed as the physics step reports it
// (94). The maximum goes to the owner (29) whenever it may have changed;
// from the frame update, once more than 100 whole milliseconds have passed
// since the last one, (current, maximum) goes out through the Processing
// (35) for the windows.
//
//   level  cost   maximum speed
//     1       0        7
//     2      50       10
//     3     100       13
//     4     200       16
//     5    1000       20
//     6    5000       25
//     7   10000       30
//
// Threads: the body's speed arrives on the physics thread and is a plain
// atomic; the maximum and the table sit behind one small lock; the report
// time belongs to the frame update.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "framework/AI.h"
#include "framework/components/ExperienceLevels.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace framework::component {

class SpeedComponent : public AI {
 public:
  SpeedComponent() = default;

  // Subscribes (231, 237, 94 in this order), builds the table, takes the
  // current level's maximum and announces it (29).
  void init() override;
  void update() override;
  // Only the level, at prefix/SpeedXP/CurrentXPLevel.
  bool save(const std::string& prefix, std::shared_ptr<data::DataMap>& map) override;
  // The level; the maximum of that level (0 before the table exists) is
  // announced again (29).
  bool load(const std::string& prefix, std::shared_ptr<data::DataMap>& map) override;

  void onGetExperience(const messages::GetSpeedExperienceMessage& message);
  void onSetExperience(const messages::SetSpeedLevelMessage& message);
  void onSpeed(const messages::VelocityReportMessage& message);

  double getCurrentSpeed() const { return m_CurrentSpeed.load(); }
  double getMaxSpeed() const;
  std::int32_t getLevel() const;
  ExperienceLevels getLevels() const;

 private:
  void announceMaximum(double maximum);

  std::atomic<double> m_CurrentSpeed{0.0};
  std::atomic<double> m_LastReportTime{0.0};
  mutable std::mutex m_Lock;
  double m_MaxSpeed = 0.0;
  ExperienceLevels m_Levels;
};

}  // namespace framework::component
