#pragma once
// The extra damage a touching pair of scene types takes on top of the impact
// of the contact. The first matching rule wins; each writes a debug line.
namespace grelk {

// a and b in the order of the contact's two bodies (the log lines name them
// in that order).
double collisionDamageBonusFor(int a, int b);

}  // namespace grelk
