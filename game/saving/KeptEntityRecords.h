#pragma once
// The entity records of a file that this build made no entity of: kinds no
// maker handles yet (items and creatures not built), kinds a later build
// added, or records whose maker refused them. They are kept exactly as
// read and written back at the next save of the same file, so opening a
// world never deletes what this build does not understand.
//
// A file's loader fills it (EntityRecordFile.h) and its saver appends the
// kept groups after the live entities' records, numbered on from them; the
// world file and each chunk's entity file carry one list each. Whatever
// saves entities by kind can call keep() for every record it skips and
// writeInto() when it writes the file again.
//
// No lock: the owner of the file (the World thread, a chunk on the chunk
// helper's worker) uses it.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "framework/data/DataMap.h"

namespace grelk {

class KeptEntityRecords {
 public:
  // Keeps the group of keys "<prefix>/..." of the map, as they are.
  void keep(const framework::data::DataMap& map, const std::string& prefix);
  // Writes every kept group into the map under the record prefixes
  // "Entity_<firstIndex>", "Entity_<firstIndex + 1>", ...; returns how many.
  long long writeInto(framework::data::DataMap& map, long long firstIndex) const;

  bool empty() const { return m_Groups.empty(); }
  std::size_t size() const { return m_Groups.size(); }
  void clear() { m_Groups.clear(); }

 private:
  // Each key without its "<prefix>/", with its value.
  using Group = std::vector<std::pair<std::string, framework::data::DataValue>>;
  std::vector<Group> m_Groups;
};

}  // namespace grelk
