#pragma once
// The inventory's slots and items: selecting and using, storing, launching,
// room questions and the explore request. The inventory families live in
// namespace grelk, so do their names; the slot and explore messages are
// framework families.
#include "framework/messages/Message.h"
#include "framework/messages/families/InventoryFamilies.h"
#include "framework/messages/families/NoticeFamilies.h"
#include "framework/messages/families/ValueFamilies.h"

namespace framework::messages {

// The slot number counts from 1; the selected index from 0, negative for
// none.
using SelectSlotMessage = ObjectIdMessage_base<16>;
using SelectedSlotMessage = ObjectIdMessage_base<17>;
using UseItemMessage = ObjectActionMessage_base<46>;
// Sent by the player inventory menu when it is shown.
using ExploreRequestMessage = Message<195, kWorldMessage>;

}  // namespace framework::messages

namespace grelk {

// To the item being taken; on the Buddy: the carried item was delivered.
using TakenIntoInventoryMessage = InventoryMessage_base<187>;
using LaunchItemMessage = InventoryItemMessage_base<188>;
using InventoryTotalMessage = InventoryCountMessage_base<189>;
using UseItemOfTypeMessage = InventoryItemCountMessage_base<191>;
// Put the next item of the selected slot into the hand.
using RefreshToolMessage = InventoryMessage_base<194>;
using StoreItemMessage = InventoryEntityMessage_base<198>;
// Room for an item? (202); the holder hears 203 when the item did not fit.
using HasRoomMessage = InventoryDoubleEntityMessage_base<202>;
using InventoryFullMessage = BoolInventoryMessage_base<203>;

}  // namespace grelk
