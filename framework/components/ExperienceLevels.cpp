/*
 * Holds a level that counts from 1 over a table indexed from 0, so the level itself indexes the
 * next row and level - 1 the current one. setLevel does the clamping for the starting pick and for
 * a loaded level.
 */
#include "framework/components/ExperienceLevels.h"

#include "framework/data/DataMap.h"
#include "framework/platform/Logging.h"

namespace framework::component {
namespace {

const char* const kLevelKey = "CurrentXPLevel";

std::int32_t rowCount(const ExperienceLevels::Rows& rows) { return static_cast<std::int32_t>(rows.size()); }

}  // namespace

bool ExperienceLevels::isMaxLevel() const { return m_Level == rowCount(m_Levels); }

double ExperienceLevels::getNextLevelCost() const {
  // With 3 rows, level 1 reads index 1, the second row; level 3 has no next row and gives 0.
  if (m_Level <= 0 || m_Level >= rowCount(m_Levels)) return 0.0;
  return m_Levels[static_cast<std::size_t>(m_Level)].cost;
}

double ExperienceLevels::getNextLevelValue() const {
  if (m_Level <= 0 || m_Level >= rowCount(m_Levels)) return 0.0;
  return m_Levels[static_cast<std::size_t>(m_Level)].value;
}

double ExperienceLevels::getCurrentValue() const {
  if (m_Level <= 0 || m_Level > rowCount(m_Levels)) return 0.0;
  return m_Levels[static_cast<std::size_t>(m_Level - 1)].value;
}

void ExperienceLevels::setLevel(std::int32_t requested) {
  const std::int32_t rows = rowCount(m_Levels);
  if (requested > rows) requested = rows;
  // A level 0 or below names no row: the lowest level is 1.
  if (requested < 1) requested = 1;
  m_Level = requested;
}

void ExperienceLevels::pickStartingLevel(double maximum) {
  std::int32_t level = 1;
  // With values 100, 150, 200 and a maximum of 160, two rows lie below and the level becomes 3.
  for (std::size_t i = 0; i < m_Levels.size() && i < 3; ++i) {
    if (m_Levels[i].value < maximum) ++level;
  }
  m_Level = level;
  setLevel(m_Level);
}

void ExperienceLevels::fitLevelToRows(const std::string& what) {
  const std::int32_t before = m_Level;
  if (m_Levels.empty()) {
    // With no rows setLevel would force level 1, so it is bypassed here and a level of 5 stays 5.
    if (m_Level < 1) m_Level = 1;
  } else {
    setLevel(m_Level);
  }
  if (m_Level != before) {
    GRELK_WARN(what << ": level " << before << " is outside the table of " << m_Levels.size()
                    << " levels; level " << m_Level);
  }
}

bool ExperienceLevels::load(const std::string& prefix, const data::DataMap& map) {
  std::int32_t level = 1;
  map.readOrDefault(prefix, kLevelKey, level, 1);
  m_Level = level;
  // Checked against the rows held at this moment, so they must be in place before load for the
  // upper limit to apply.
  fitLevelToRows(data::makeKey(prefix, kLevelKey));
  return true;
}

bool ExperienceLevels::save(const std::string& prefix, data::DataMap& map) const {
  map.setKey(prefix, kLevelKey, m_Level);
  return true;
}

}  // namespace framework::component
