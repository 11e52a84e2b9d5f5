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
bool loadBool(const data::DataMap& map, const std::string& prefix, const std::string& key, bool& value);
bool loadInt32(const data::DataMap& map, const std::string& prefix, const std::string& key, std::int32_t& value);

}  // namespace framework::component
