#pragma once
// Whoever holds a hand tool, as the tool sees it. The player's hold
// component hands the player to a tool it takes into the hand and takes it
// back when the tool leaves the hand, so the drill asks the one who holds
// it to edit the terrain instead of looking a player up. The player lives
// in a module built on this one and implements it.
//
// Called from the tool's handlers, on whichever thread sent the action.
namespace grelk {

class ToolHolder {
 public:
  virtual ~ToolHolder() = default;
  // Fills terrain at the point the holder aims at.
  virtual void editTerrainAtAimPoint() = 0;
  // Carves terrain where the holder's view ray last hit.
  virtual void editTerrainAtHitPoint() = 0;
};

}  // namespace grelk
