#include "game/saving/EntityRecordIndices.h"

#include <algorithm>
#include <string>

#include "framework/data/DataMap.h"

namespace grelk {

namespace {

constexpr const char kGroupStart[] = "Entity_";
constexpr std::size_t kGroupStartLength = sizeof kGroupStart - 1;

// The index of a key "Entity_<digits>/...", or -1.
long long groupIndexOf(const std::string& key) {
  if (key.compare(0, kGroupStartLength, kGroupStart) != 0) return -1;
  const std::size_t slash = key.find('/', kGroupStartLength);
  if (slash == std::string::npos || slash == kGroupStartLength) return -1;
  // More digits than an int can hold is no index the saver writes.
  if (slash - kGroupStartLength > 10) return -1;
  long long index = 0;
  for (std::size_t i = kGroupStartLength; i < slash; ++i) {
    const char c = key[i];
    if (c < '0' || c > '9') return -1;
    index = index * 10 + (c - '0');
  }
  // Only the saver's own spelling ("Entity_7", not "Entity_07").
  if (key[kGroupStartLength] == '0' && slash - kGroupStartLength > 1) return -1;
  return index;
}

}  // namespace

std::string entityRecordPrefix(long long index) { return kGroupStart + std::to_string(index); }

std::vector<long long> entityRecordIndices(const framework::data::DataMap& map, long long count) {
  std::vector<long long> indices;
  if (count <= 0) return indices;
  for (const auto& entry : map.getEntries()) {
    const long long index = groupIndexOf(entry.first);
    if (index < 0 || index >= count) continue;
    if (indices.empty() || indices.back() != index) indices.push_back(index);
  }
  // Keys sort as text ("Entity_10" before "Entity_2"): put them in number order.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

}  // namespace grelk
