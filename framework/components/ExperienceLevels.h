#pragma once
// The level table of a stat raised with experience points (full health,
// maximum strength, maximum speed, the flying drive's maximum speed): the
// current level from 1 and the rows of level, cost and value. The row at
// index k is level k + 1.
//
// The level always names a row once the table has rows: every way in (a set
// message, a loaded file, the rows arriving after a load) brings it into
// 1 .. number of rows, so no row outside the table is ever read. With no
// rows yet the level is at least 1.
//
// A plain value inside its holder, which guards it; it takes no lock.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ExperienceLevel.h"

namespace framework::data {
class DataMap;
}

namespace framework::component {

class ExperienceLevels {
 public:
  using Rows = std::vector<ExperienceLevel>;

  ExperienceLevels() = default;

  // Appends one row; the holder appends its rows in level order.
  void append(const ExperienceLevel& row) { m_Levels.push_back(row); }
  // Brings a level from before the rows existed (a load before the holder's
  // init) into the table, with a "[warn ] " line when it had to change it.
  void fitLevelToRows(const std::string& what);

  std::int32_t getLevel() const { return m_Level; }
  const Rows& getLevels() const { return m_Levels; }
  bool isMaxLevel() const;
  // The next row's cost and value; 0 at the top level and for an empty table.
  double getNextLevelCost() const;
  double getNextLevelValue() const;
  // The current row's value; 0 for an empty table.
  double getCurrentValue() const;

  // A set message's level: below 1 becomes 1, above the table the top level.
  void setLevel(std::int32_t requested);
  // The starting level of a holder with this maximum: 1 + the number of the
  // first three rows whose value lies strictly below it. The maximum itself
  // is not changed.
  void pickStartingLevel(double maximum);

  // prefix/CurrentXPLevel; a missing key gives level 1, a key of another
  // kind gives 1 and a "[warn ] " line, and a level outside the table is
  // brought into it with a "[warn ] " line. Always true.
  bool load(const std::string& prefix, const data::DataMap& map);
  bool save(const std::string& prefix, data::DataMap& map) const;

 private:
  std::int32_t m_Level = 1;
  Rows m_Levels;
};

}  // namespace framework::component
