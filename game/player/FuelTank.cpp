/*
 * Fills and drains the fuel store at rates derived from strength.
 */
#include "game/player/FuelTank.h"

#include <cmath>

namespace grelk {

void FuelTank::gain(double seconds) {
  current += regainRate * seconds;
  if (current > maximum) current = maximum;
}

void FuelTank::burn(double seconds) {
  if (current > maximum) current = maximum;
  current -= burnRate * seconds;
  // A strength maximum of 100 puts the floor at -20, which one second of gain lifts back to 0.
  if (current < -regainRate) current = -regainRate;
}

bool FuelTank::setRatesFromStrength(double strengthMaximum) {
  if (!(strengthMaximum > 0.0) || !std::isfinite(strengthMaximum)) return false;
  regainRate = strengthMaximum * kRegainPerStrength;
  burnRate = kBurnTimesStrength / strengthMaximum;
  return true;
}

}  // namespace grelk
