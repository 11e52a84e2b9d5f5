// A world's "graphics.dm": whatever map a file decodes to, the field of
// view taken from it is a finite number (one that is not made the world
// invisible and was saved back), and stored again it reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/graphics/FieldOfViewSetting.h"

namespace {
constexpr double kDefault = 0.785;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  framework::data::DataMap map;
  if (!map.decode(fuzz::packetOf(data, size))) return 0;  // set aside whole by the graphics settings
  const double fov = grelk::readFieldOfView(map, kDefault);
  FUZZ_CHECK(std::isfinite(fov), "the field of view taken is no number");

  framework::data::DataMap out;
  out.set("FOV", static_cast<float>(fov));
  const double back = grelk::readFieldOfView(fuzz::writtenAndRead(out), kDefault);
  FUZZ_CHECK(fuzz::sameBits(static_cast<float>(fov), static_cast<float>(back)),
             "the field of view changed on its way through a file");
  return 0;
}
