/*
 * Saved numbers pass through a chain of checks: the two floor variants call loadBounded, which
 * calls loadFiniteDouble, which asks the map. Each stage reads into a local and writes the
 * caller's value only after its own test has passed, so a refused number leaves the old one
 * untouched. Booleans and integers go straight to the map.
 */
#include "framework/components/SavedValues.h"

#include <cmath>

#include "framework/data/DataMap.h"
#include "framework/platform/Logging.h"

namespace framework::component {

bool loadFiniteDouble(const data::DataMap& map, const std::string& prefix, const std::string& key, double& value) {
  double read = value;
  if (!map.readOrDefault(prefix, key, read, value)) return false;
  if (!std::isfinite(read)) {
    GRELK_WARN("Saved value " << data::makeKey(prefix, key) << " is " << read << "; keeping " << value);
    return false;
  }
  value = read;
  return true;
}

namespace saved_values {

bool loadBounded(const data::DataMap& map, const std::string& prefix, const std::string& key, double& value,
                 double floor, bool floorAllowed) {
  double read = value;
  if (!loadFiniteDouble(map, prefix, key, read)) return false;
  // With a floor of 0, a stored 0 is refused by the Above variant and taken by the AtLeast one,
  // while -1 fails both. NaN was already refused by loadFiniteDouble.
  if (read < floor || (read == floor && !floorAllowed)) {
    GRELK_WARN("Saved value " << data::makeKey(prefix, key) << " is " << read << "; keeping " << value);
    return false;
  }
  value = read;
  return true;
}

}  // namespace saved_values

bool loadFiniteDoubleAbove(const data::DataMap& map, const std::string& prefix, const std::string& key,
                           double& value, double floor) {
  return saved_values::loadBounded(map, prefix, key, value, floor, false);
}

bool loadFiniteDoubleAtLeast(const data::DataMap& map, const std::string& prefix, const std::string& key,
                             double& value, double floor) {
  return saved_values::loadBounded(map, prefix, key, value, floor, true);
}

bool loadBool(const data::DataMap& map, const std::string& prefix, const std::string& key, bool& value) {
  return map.readOrDefault(prefix, key, value, value);
}

bool loadInt32(const data::DataMap& map, const std::string& prefix, const std::string& key, std::int32_t& value) {
  return map.readOrDefault(prefix, key, value, value);
}

}  // namespace framework::component
