#pragma once
// Reading a component's saved values from an untrusted file. A missing key
// leaves the value as it is; a key of the wrong type, and a number that is
// not finite, also leave it and say so in a "[warn ] " line: a damaged or
// edited file never puts a value into play that the rules cannot handle.
#include <cstdint>
#include <string>

namespace framework::data {
class DataMap;
}

namespace framework::component {

// Each returns true when the stored value was taken.
bool loadFiniteDouble(const data::DataMap& map, const std::string& prefix, const std::string& key, double& value);
// The same for a number the rules divide by or scale with (a maximum, a
// rate): a stored value below the floor, or equal to it unless the floor is
// allowed, is refused as well.
bool loadFiniteDoubleAbove(const data::DataMap& map, const std::string& prefix, const std::string& key,
                           double& value, double floor);
bool loadFiniteDoubleAtLeast(const data::DataMap& map, const std::string& prefix, const std::string& key,
                             double& value, double floor);
bool loadBool(const data::DataMap& map, const std::string& prefix, const std::string& key, bool& value);
bool loadInt32(const data::DataMap& map, const std::string& prefix, const std::string& key, std::int32_t& value);

}  // namespace framework::component
