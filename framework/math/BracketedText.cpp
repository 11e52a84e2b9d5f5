/*
 * Formats positions, chunk indices and numbers as bracketed text, each call building its own local
 * string.
 */
#include "framework/math/BracketedText.h"

#include <sstream>

namespace grelk {

std::string vectorToString(const framework::Vector4d& position) {
  std::ostringstream text;
  // The stream keeps six significant digits, so 1234567.0 is written as 1.23457e+06.
  text << "[" << position.x << "," << position.y << "," << position.z << "]";
  return text.str();
}

std::string intVectorToString(std::int32_t a, std::int32_t b, std::int32_t c) {
  std::ostringstream text;
  text << "[" << a << "," << b << "," << c << "]";
  return text.str();
}

std::string intToString(std::int32_t number) { return "[" + std::to_string(number) + "]"; }

}  // namespace grelk
