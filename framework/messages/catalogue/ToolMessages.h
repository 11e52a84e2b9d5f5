#pragma once
// The player's tools: aiming, the hand tool's actions, placing and planting,
// and the aim marker.
#include "framework/messages/Message.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/messages/families/NoticeFamilies.h"

namespace framework::messages {

using AimedEntityMessage = EntityBoolMessage_base<19>;
using PlacePreviewMessage = ObjectActionMessage_base<52>;
// A hand tool's first action without a target (58), its second action (59)
// and its action on the aimed entity (60).
using ToolActionMessage = ObjectActionMessage_base<58>;
using ToolSecondActionMessage = ObjectActionMessage_base<59>;
using ToolActionOnEntityMessage = ObjectActionEntityMessage_base<60>;
// The entity is the holder that plants the sapling.
using PlantMessage = ObjectActionEntityMessage_base<64>;
using DropToolMessage = ObjectActionMessage_base<67>;
// The F key was released: open the inventory of the aimed entity.
using ExploreKeyMessage = ObjectActionMessage_base<82>;
// To the player the aim marker; 126 to an aimed entity shows its selection
// highlight.
using ShowAimMarkerMessage = Message<126, kWorldMessage>;
using HideAimMarkerMessage = Message<127, kWorldMessage>;

}  // namespace framework::messages
