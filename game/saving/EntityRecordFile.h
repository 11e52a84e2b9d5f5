#pragma once
// Lists of entity records in a data-map file: "NumEntities" and one group
// per entity under "Entity_%i" (see EntityRecord.h). The chunk entity files
// ("<chunk>.dm") are exactly that; "world.dat" holds the same list beside
// the world's own values.
//
// The count in a file is untrusted: loading visits only the groups the file
// really holds below the count, so a damaged count costs nothing.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/saving/EntityRecordIndices.h"

namespace framework {
class Entity;
class Processing;
namespace data {
class DataMap;
}
}  // namespace framework

namespace grelk {

class WorldSave;

using EntityRecordList = std::list<std::shared_ptr<framework::Entity>>;

// Replaces the file with "NumEntities" (int32) and the groups the saver
// writes, numbered in list order. False, with an "[error] " line, when the
// file could not be written; the old file then stays whole.
bool saveEntityRecordFile(const std::string& path, const EntityRecordList& entities, const WorldSave& saver);

// The entities of the file, made for the processing but not yet added. A
// missing file gives none; a damaged one is logged, kept aside as
// "<path>.bad" and gives none.
EntityRecordList loadEntityRecordFile(const std::string& path, std::shared_ptr<framework::Processing> processing,
                                      const WorldSave& saver);

// The entities of the groups below count in a loaded map.
EntityRecordList loadEntityRecords(std::shared_ptr<framework::data::DataMap>& map, long long count,
                                   std::shared_ptr<framework::Processing>& processing, const WorldSave& saver);

}  // namespace grelk
