#pragma once
// The entity records of a data map as the loaders find them (only groups
// really present below the count), written again as the savers number
// them (0, 1, 2, ... in list order), and compared bit for bit. Shared by the
// entity-file and world-file targets.
#include <vector>

#include "framework/data/DataMap.h"
#include "game/saving/EntityRecordKeys.h"

namespace fuzz {

std::vector<grelk::EntityRecordKeys> readRecords(const framework::data::DataMap& map, long long count);
void writeRecords(framework::data::DataMap& map, const std::vector<grelk::EntityRecordKeys>& records);
bool sameRecords(const std::vector<grelk::EntityRecordKeys>& a, const std::vector<grelk::EntityRecordKeys>& b);

}  // namespace fuzz
