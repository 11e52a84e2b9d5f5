#pragma once
// Families without payload. They name the kind of notice and give each id a
// type of its own for the typed delivery; copying one copies id and flags.
#include <cstdint>

#include "framework/messages/Message.h"

namespace framework::messages {

// An action request (drop what is held, place the preview, ...).
template <std::uint16_t N>
class ObjectActionMessage_base : public Message<N, kWorldMessage> {};

// A state notice (picked up, under water, destroyed, ...).
template <std::uint16_t N>
class ObjectStateMessage_base : public Message<N, kWorldMessage> {};

// A behaviour switch notice.
template <std::uint16_t N>
class ComponentsBehaviorMessage_base : public Message<N, kWorldMessage> {};

}  // namespace framework::messages
