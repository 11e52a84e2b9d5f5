#pragma once
// Where an entity is, how it turns and moves: its position and orientation,
// what its physics body is told to do with its velocity, and the player's
// movement inputs and per-frame moves. The vector messages can travel
// between games.
#include "framework/messages/families/MoveFamilies.h"
#include "framework/messages/families/VectorMessage.h"

namespace framework::messages {

// The flying (44) and walking (113) drives' move for this frame.
using FlyMoveMessage = MoveMessage_base<44>;
using WalkMoveMessage = MoveMessage_base<113>;

// The player's movement inputs, one value per key.
using MoveForwardMessage = PlayerMoveMessage_base<106>;
using MoveBackwardMessage = PlayerMoveMessage_base<107>;
using MoveLeftMessage = PlayerMoveMessage_base<108>;
using MoveRightMessage = PlayerMoveMessage_base<109>;
using MoveUpMessage = PlayerMoveMessage_base<110>;
using MoveDownMessage = PlayerMoveMessage_base<111>;
using MoveSpeedFactorMessage = PlayerMoveMessage_base<112>;

// Requests to the physics body.
using VelocityMessage = VectorMessage_base<93>;
using ForceMessage = VectorMessage_base<95>;
using ImpulseMessage = VectorMessage_base<96>;
using AddVelocityMessage = VectorMessage_base<97>;
using AngularFactorMessage = VectorMessage_base<98>;
using FrictionMessage = VectorMessage_base<99>;
// The vector is added to the velocity unscaled; the lift push first resets
// the vertical speed.
using PushMessage = VectorMessage_base<114>;
using LiftPushMessage = VectorMessage_base<115>;
using GravityMessage = VectorMessage_base<133>;
// Place the body; the entity's position follows with 136.
using PlaceBodyMessage = VectorMessage_base<137>;

// Reports: the body's speed as the factor and its direction (94), the
// entity's position (136), its orientation angles in degrees (140) and its
// look angles in degrees (141).
using VelocityReportMessage = VectorMessage_base<94>;
using PositionMessage = VectorMessage_base<136>;
using OrientationMessage = VectorMessage_base<140>;
using LookAnglesMessage = VectorMessage_base<141>;

}  // namespace framework::messages
