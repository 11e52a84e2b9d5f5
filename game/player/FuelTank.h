#pragma once
// The fuel store of the player's drive and the two rates that fill and
// drain it, both set from the strength maximum: a stronger player regains
// faster (0.2 x maximum per second) and burns slower (50 / maximum per
// second of flight).
//
// The store may run above its maximum (energy from food is added without a
// cap) until the next burn cuts it back, and below 0 down to minus the
// regain rate, from where the next gain raises it again.
//
// A plain value: its holder guards it.
namespace grelk {

struct FuelTank {
  static constexpr double kRegainPerStrength = 0.2;
  static constexpr double kBurnTimesStrength = 50.0;

  double maximum = 150.0;
  double current = 100.0;
  // Per second ("FuelIncreaseValue"); 0 until strength is known.
  double regainRate = 0.0;
  // Per second of flight ("FuelDecreaseValue"); 0 until strength is known.
  double burnRate = 0.0;

  bool hasFuel() const { return current > 0.0; }
  bool isOverfull() const { return current > maximum; }

  // Regains for the seconds, up to the maximum.
  void gain(double seconds);
  // Cuts an overfull store to the maximum, then burns for the seconds.
  void burn(double seconds);
  // Both rates from a strength maximum. A maximum that is not a positive
  // number would divide by zero or make the rates negative: it changes
  // nothing, and the answer is false.
  bool setRatesFromStrength(double strengthMaximum);
};

}  // namespace grelk
