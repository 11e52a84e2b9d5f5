/*
 * Lifts the keys of a record group out of one map and later sets them in another under new
 * numbers, leaving their values uninterpreted.
 */
#include "game/saving/KeptEntityRecords.h"

#include "game/saving/EntityRecordIndices.h"

namespace grelk {

void KeptEntityRecords::keep(const framework::data::DataMap& map, const std::string& prefix) {
  // The slash keeps "Entity_1" from also taking in the keys of "Entity_10".
  const std::string start = prefix + "/";
  const framework::data::DataMap::Entries& entries = map.getEntries();
  Group group;
  // The keys of one group lie together in key order.
  for (auto it = entries.lower_bound(start); it != entries.end() && it->first.compare(0, start.size(), start) == 0;
       ++it) {
    group.emplace_back(it->first.substr(start.size()), it->second);
  }
  // A prefix without keys adds no group, so writeInto uses up no number for it.
  if (!group.empty()) m_Groups.push_back(std::move(group));
}

long long KeptEntityRecords::writeInto(framework::data::DataMap& map, long long firstIndex) const {
  long long index = firstIndex;
  for (const Group& group : m_Groups) {
    const std::string prefix = entityRecordPrefix(index);
    for (const auto& [key, value] : group) map.set(framework::data::makeKey(prefix, key), value);
    ++index;
  }
  return index - firstIndex;
}

}  // namespace grelk
