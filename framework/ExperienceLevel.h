#pragma once
// One row of a levelled stat's table (full health, maximum strength, maximum
// speed): a plain value, copied whole into the experience messages.
#include <cstdint>

namespace framework::component {

struct ExperienceLevel {
  std::int32_t level = 0;  // 1 for the first row
  double cost = 0.0;       // points charged to reach this level from the one below
  double value = 0.0;      // the stat at this level

  bool operator==(const ExperienceLevel& o) const {
    return level == o.level && cost == o.cost && value == o.value;
  }
  bool operator!=(const ExperienceLevel& o) const { return !(*this == o); }
};

}  // namespace framework::component
