#pragma once
// Health, strength, fuel and speed: amounts to add, reports of the values
// with their maxima, the player's bars, and the end of an object's life.
#include "framework/messages/Message.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/messages/families/NoticeFamilies.h"
#include "framework/messages/families/ValueFamilies.h"

namespace framework::messages {

// Damage names the entity that caused it.
using DamageMessage = FactorMessage_base<2>;
using HealMessage = HealthMessage_base<3>;
using HealthReportMessage = FullHealthMessage_base<4>;
using PlayerHealthMessage = FullHealthMessage_base<5>;
// A fraction of 0 or less takes the entity off the health display.
using HealthFractionMessage = FactorMessage_base<6>;
// Sent by the menus to the player when play starts or restarts.
using RestoreHealthMessage = Message<7, kApplicationMessage>;
using RefillFuelMessage = Message<8, kApplicationMessage>;
using StrengthReportMessage = FullHealthMessage_base<26>;
using PlayerStrengthMessage = FullHealthMessage_base<27>;
using AddStrengthMessage = HealthMessage_base<28>;
using MaxSpeedMessage = HealthMessage_base<29>;
using FuelReportMessage = FullHealthMessage_base<30>;
using PlayerFuelMessage = FullHealthMessage_base<31>;
using SpeedReportMessage = FullHealthMessage_base<35>;
using AddFuelMessage = HealthMessage_base<38>;
using DestroyedMessage = ObjectStateMessage_base<47>;
using OldAgeMessage = ObjectStateMessage_base<50>;
using RestResourcesDestroyedMessage = ObjectStateMessage_base<77>;
using RespawnedMessage = ObjectActionMessage_base<81>;
// The player wants to move with its fuel used up: a refill from the
// inventory is due.
using OutOfFuelMessage = Message<131, kWorldMessage>;

}  // namespace framework::messages
