#pragma once
// Which entity records a data-map file really holds: the groups
// "Entity_<i>/..." below its count, found by walking the keys once, so that
// a damaged count costs nothing.
#include <string>
#include <vector>

namespace framework::data {
class DataMap;
}

namespace grelk {

// "Entity_<index>".
std::string entityRecordPrefix(long long index);

// The indices i below count for which the map holds keys "Entity_<i>/...",
// ascending. A count of 0 or less gives none; only the saver's own spelling
// of an index counts ("Entity_7", not "Entity_07" or "Entity_+7").
std::vector<long long> entityRecordIndices(const framework::data::DataMap& map, long long count);

}  // namespace grelk
