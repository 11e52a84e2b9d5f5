#pragma once
// Lists of entity records in a data-map file: "NumEntities" and one group
// per entity under "Entity_%i" (see EntityRecord.h). The chunk entity files
// ("<chunk>.dm") are exactly that; "world.dat" holds the same list beside
// the world's own values.
//
// The count in a file is untrusted: loading visits only the groups the file
// really holds below the count, so a damaged count costs nothing. Records
// this build makes no entity of are kept (KeptEntityRecords.h) and written
// back, after the live entities' records, by the next save of the file.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/saving/EntityRecordIndices.h"
#include "game/saving/KeptEntityRecords.h"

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

// What a file's records gave.
struct LoadedEntityRecords {
  EntityRecordList entities;  // made for the processing, not yet added
  KeptEntityRecords kept;     // the records that made no entity, as read
  // False when the file was there but could not be read: it must be left
  // as it is (neither replaced nor removed).
  bool fileReplaceable = true;
};

// Replaces the file with "NumEntities" (int32), the groups the saver
// writes, numbered in list order, and the kept records after them. False,
// with an "[error] " line, when the file could not be written; the old file
// then stays whole.
bool saveEntityRecordFile(const std::string& path, const EntityRecordList& entities, const WorldSave& saver,
                          const KeptEntityRecords& kept = KeptEntityRecords());

// The records of the file. A missing file gives none; an empty or damaged
// one is logged, kept aside as "<path>.bad" and gives none (SavedMapFile.h).
LoadedEntityRecords loadEntityRecordFile(const std::string& path, std::shared_ptr<framework::Processing> processing,
                                         const WorldSave& saver);

// The records of the groups below count in a loaded map; every record that
// makes no entity has said so in the log and is kept.
LoadedEntityRecords loadEntityRecords(std::shared_ptr<framework::data::DataMap>& map, long long count,
                                      std::shared_ptr<framework::Processing>& processing, const WorldSave& saver);

}  // namespace grelk
