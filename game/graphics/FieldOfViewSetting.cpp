/*
 * Reads the stored field of view and lets only finite numbers through.
 */
#include "game/graphics/FieldOfViewSetting.h"

#include <cmath>

#include "framework/data/DataMap.h"
#include "framework/platform/Logging.h"

namespace grelk {

double readFieldOfView(const framework::data::DataMap& settings, double defaultValue) {
  const float stored = settings.getOr<float>("FOV", static_cast<float>(defaultValue));
  if (std::isfinite(stored)) return stored;
  GRELK_WARN("The graphics settings file " << settings.getFileName() << " holds a field of view that is no number ("
                                           << stored << "); using the default");
  // Returns the caller's double itself, not the copy narrowed to float for the lookup above.
  return defaultValue;
}

}  // namespace grelk
