/*
 * Translates between EntityRecordKeys and the keys of one group in a data map. Position, the two
 * rotation vectors and the quaternion are written for every record and fall back to defaults when
 * read. The type, the item type and the flags are optional, and their absence survives a save and
 * a load. Reading and writing must name the same keys with the same value types.
 */
#include "game/saving/EntityRecordKeys.h"

#include "framework/data/DataMap.h"

namespace grelk {

using framework::Vector3d;
using framework::data::DataMap;
using framework::math::GrelkQuaternion;

namespace {

// These strings are the names stored in saved files, odd spellings included. Changing one would
// leave that value unread in the files already saved.
constexpr const char* kType = "Type";
constexpr const char* kPosition = "Position";
constexpr const char* kRotation = "Rotation";
constexpr const char* kOrientation = "Orientation";
constexpr const char* kRotQuat = "RotQuat";
constexpr const char* kInventoryType = "InventoryType";
constexpr const char* kIsHealthy = "IsHealthy";
constexpr const char* kIsDamaged = "IsDamaged";
constexpr const char* kRenewingSent = "RenewingMessageSendtFromPalm";
constexpr const char* kPalmIsSugarcane = "PalmIsSugarcane";
constexpr const char* kIsRobotMovingHead = "IsRobotMovingHead";
constexpr const char* kIsRobotMoving = "IsRobotMoving";

template <typename T>
std::optional<T> readOptional(const DataMap& map, const std::string& prefix, const char* key) {
  T value{};
  // Presence is kept apart from value: a stored IsHealthy of false gives an optional holding
  // false, while a missing key gives nullopt. Makers can then tell "no" from "not said".
  if (map.readOrDefault(prefix, key, value, T{})) return value;
  return std::nullopt;
}

template <typename T>
void writeOptional(DataMap& map, const std::string& prefix, const char* key, const std::optional<T>& value) {
  // Tests whether there is a value, not what it is, so false and 0 are written too. With no value,
  // a key already in the map is left alone, which is why a save should start from an emptied map.
  if (value) map.setKey(prefix, key, *value);
}

}  // namespace

EntityRecordKeys readEntityRecordKeys(const DataMap& map, const std::string& prefix) {
  EntityRecordKeys keys;
  keys.type = readOptional<std::uint32_t>(map, prefix, kType);
  // The result is ignored for these four, since a record without them still loads with the default
  // given.
  map.readOrDefault(prefix, kPosition, keys.position, Vector3d());
  map.readOrDefault(prefix, kRotation, keys.rotation, Vector3d());
  map.readOrDefault(prefix, kOrientation, keys.orientation, Vector3d());
  map.readOrDefault(prefix, kRotQuat, keys.rotQuat, GrelkQuaternion());
  keys.inventoryType = readOptional<std::uint32_t>(map, prefix, kInventoryType);
  keys.isHealthy = readOptional<bool>(map, prefix, kIsHealthy);
  keys.isDamaged = readOptional<bool>(map, prefix, kIsDamaged);
  keys.renewingSent = readOptional<bool>(map, prefix, kRenewingSent);
  keys.palmIsSugarcane = readOptional<bool>(map, prefix, kPalmIsSugarcane);
  keys.isRobotMovingHead = readOptional<bool>(map, prefix, kIsRobotMovingHead);
  keys.isRobotMoving = readOptional<bool>(map, prefix, kIsRobotMoving);
  return keys;
}

// A new key needs a line here and one in readEntityRecordKeys, or it is lost on the next load.
void writeEntityRecordKeys(DataMap& map, const std::string& prefix, const EntityRecordKeys& keys) {
  writeOptional(map, prefix, kType, keys.type);
  map.setKey(prefix, kPosition, keys.position);
  map.setKey(prefix, kRotation, keys.rotation);
  map.setKey(prefix, kOrientation, keys.orientation);
  map.setKey(prefix, kRotQuat, keys.rotQuat);
  writeOptional(map, prefix, kInventoryType, keys.inventoryType);
  writeOptional(map, prefix, kIsHealthy, keys.isHealthy);
  writeOptional(map, prefix, kIsDamaged, keys.isDamaged);
  writeOptional(map, prefix, kRenewingSent, keys.renewingSent);
  writeOptional(map, prefix, kPalmIsSugarcane, keys.palmIsSugarcane);
  writeOptional(map, prefix, kIsRobotMovingHead, keys.isRobotMovingHead);
  writeOptional(map, prefix, kIsRobotMoving, keys.isRobotMoving);
}

}  // namespace grelk
