/*
 * Only these three queries differ from TerraGen; getDensity and getHeight keep the base's answers.
 */
#include "game/world/Superflat.h"

namespace grelk {

std::int32_t Superflat::getBlockType(const CellIndex&) const { return 0; }
double Superflat::getSurfaceDensity(double, double y, double) const { return y; }
double Superflat::getDetailDensity(double, double y, double) const { return y; }

}  // namespace grelk
