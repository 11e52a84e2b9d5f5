#pragma once
// Picking up, holding, throwing and letting go: what holders, held objects
// and their owners tell each other. World messages of the families.
#include "framework/messages/Message.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/messages/families/NoticeFamilies.h"
#include "framework/messages/families/PositionFamilies.h"
#include "framework/messages/families/ValueFamilies.h"
#include "framework/messages/families/VectorMessage.h"

namespace framework::messages {

// The id is the key of the entity to let go of; a dirt bomb sends its own as
// it explodes.
using ReleaseObjectIdMessage = ObjectIdMessage_base<1>;
using PickedUpMessage = ObjectStateMessage_base<10>;
using DropHeldMessage = ObjectActionMessage_base<12>;
// Hold requests: the entity and the offset to hold it at, for the hold
// component (32) and for the weapon holder (33).
using HoldEntityMessage = ObjectActionEntityVectorMessage_base<32>;
using HoldWeaponMessage = ObjectActionEntityVectorMessage_base<33>;
using ThrownMessage = VectorMessage_base<56>;
// What the owner now holds (61) and no longer holds (62, and 63 with the
// place where it was let go).
using NowHoldingMessage = ObjectActionEntityMessage_base<61>;
using LetGoMessage = EntityMessage<62>;
using LetGoAtMessage = ObjectActionVectorMessage_base<63>;
// The Q key: throw, or set the weapon down.
using ThrowHeldMessage = VectorMessage_base<76>;
// Free in the world again: let go, thrown or reset.
using ReleasedMessage = Message<119, kWorldMessage>;

}  // namespace framework::messages
