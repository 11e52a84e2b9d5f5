#pragma once
// The keys of one entity save record (the group "<prefix>/<name>" described
// in EntityRecord.h), read and written without making the entity: the saver
// goes through here, and so can any check of a file on its own.
//
// Reading trusts nothing: a key of the wrong type reads as missing, with a
// "[warn ] " line from the map. The entity's own keys are its business and
// are not read here.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/math/GrelkVector.h"
#include "framework/math/GrelkQuaternion.h"

namespace framework::data {
class DataMap;
}

namespace grelk {

// The count at the top of a file of records: the records in a list file, the
// indices handed out in the world file.
inline constexpr char kNumEntitiesKey[] = "NumEntities";

struct EntityRecordKeys {
  std::optional<std::uint32_t> type;     // "Type": scene type
  framework::Vector3d position;          // "Position"; zero when missing
  framework::Vector3d rotation;          // "Rotation"
  framework::Vector3d orientation;       // "Orientation"
  framework::math::GrelkQuaternion rotQuat;  // "RotQuat"
  std::optional<std::uint32_t> inventoryType;
  std::optional<bool> isHealthy;
  std::optional<bool> isDamaged;
  std::optional<bool> renewingSent;      // "RenewingMessageSendtFromPalm"
  std::optional<bool> palmIsSugarcane;
  std::optional<bool> isRobotMovingHead;
  std::optional<bool> isRobotMoving;
};

EntityRecordKeys readEntityRecordKeys(const framework::data::DataMap& map, const std::string& prefix);
// Writes the four vectors always and every other key that is set.
void writeEntityRecordKeys(framework::data::DataMap& map, const std::string& prefix, const EntityRecordKeys& keys);

}  // namespace grelk
