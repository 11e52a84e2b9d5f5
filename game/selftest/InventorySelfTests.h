#pragma once
// The inventory scenarios of the self-tests, acting on the live world
// through the player's inventory:
//
// - the count checks: activating the same inventory slot again and again,
//   with or without putting the tool away in between, must not leave more
//   entities of the tool's scene type in the world than the first
//   activation did ("... FEIL, expected[c0], but got: [c]");
// - the stress runs that prove only that the game survives them (their OK
//   line is recorded once their steps are done): forty bombs fired back to
//   back on island 4, and a bomb-gather station raising its protection.
//
// Threads: the runner's; the inventory and the tools live on the world's
// workers and are reached by messages to the player.
#include <string>
#include <vector>

namespace grelk {

// Repeated activations of one slot after the items were handed over.
struct RepeatedActivationCheck {
  std::string function;
  int itemType;
  int itemCount;
  int slot;
  int sceneType;  // what is counted
  int settleSeconds;  // after the activations, before counting
  std::string failureText;
  std::string okLine;
};

// testDeleteOnlyActivateWeapons, then testDeleteBombGathers.
const std::vector<RepeatedActivationCheck>& repeatedActivationChecks();
void runRepeatedActivationCheck(const RepeatedActivationCheck& check);

// "<failure text>[expected], but got: [now]".
std::string countFailureLine(const std::string& failureText, int expected, int now);

void testDeleteActivateDeactivateWeapons();
void testDeleteOnlyActivateWeapons();
void testDeleteBombGathers();
void testBombsToKrasj();
void testProtectionAroundPlayer();

}  // namespace grelk
