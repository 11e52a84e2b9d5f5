#pragma once
// Robots, their bomb-gather stations and the stations' protection: where a
// robot drops what it carries, and its switching on and off.
#include "framework/messages/Message.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/messages/families/NoticeFamilies.h"

namespace framework::messages {

using DropDestinationMessage = EntityMessage<24>;
using CarryObjectMessage = EntityMessage<25>;
// A robot without a drop destination asks every bomb gather (68); a station
// without a protection answers (69).
using FindBombGatherMessage = ObjectActionEntityMessage_base<68>;
using BombGatherAnswerMessage = EntityMessage<69>;
using RaiseProtectionMessage = Message<70, kWorldMessage>;
using DropProtectionMessage = Message<71, kWorldMessage>;
// The entity is the player who touched the robot.
using TouchedRobotMessage = ObjectActionEntityMessage_base<73>;
using InsertCircuitBoardMessage = ObjectActionEntityMessage_base<74>;
using CarryingEndedMessage = ObjectActionMessage_base<78>;
using RobotSwitchedOffMessage = ObjectActionMessage_base<79>;
using RobotSwitchedOnMessage = ObjectActionMessage_base<80>;
using NothingToCarryMessage = ComponentsBehaviorMessage_base<90>;

}  // namespace framework::messages
