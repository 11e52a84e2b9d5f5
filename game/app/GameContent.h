#pragma once
// The program entry's step for everything that can be in a world, made once
// on the main thread before any World exists: the registry of entity kinds,
// filled by every module's registration function and installed; the makers
// of the components the item folders leave to others (rest resources,
// selection by view ray, placement previews, the experience text over the
// HUD, the blasts of items that blow up), the play conditions and the item
// registry. Tests that need the game's items as the program has them make
// one too.
//
// Registration is safe across tests because nothing is registered into
// anything that outlives its owner: each GameContent fills a registry of its
// own, and its end installs again whatever was there before (the registry
// and the makers). Nobody takes kinds out by hand.
#include <memory>

#include "game/items/BlastRequest.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/PreviewHook.h"
#include "game/items/RestResourcesHook.h"
#include "game/items/SelectionHook.h"
#include "game/player/PlayConditions.h"
#include "game/player/hints/ExperienceDisplay.h"
#include "game/saving/EntityKinds.h"

namespace grelk {

// Every kind of entity the game has, by scene type: each module's
// registration, called here and nowhere else.
std::shared_ptr<EntityKinds> makeGameEntityKinds();

class GameContent {
 public:
  GameContent();
  ~GameContent();
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;

  const std::shared_ptr<const EntityKinds>& kinds() const { return m_Kinds.kinds(); }

 private:
  RestResourcesMaker m_RestResourcesBefore;
  SelectableMaker m_SelectableBefore;
  PreviewMaker m_PreviewBefore;
  PlayConditions m_PlayConditionsBefore;
  CreatureQuarry m_QuarryBefore;
  ExperienceDisplayMaker m_ExperienceDisplayBefore;
  BlastMaker m_BlastBefore;
  InstalledEntityKinds m_Kinds;
};

}  // namespace grelk
