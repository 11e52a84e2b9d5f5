#pragma once
// The tutorial hints: show a text under a key (214), withdraw it (215). The
// family (a key and a UTF-8 text) is defined with the game
// (game/messages/HelpTextMessage.h, which includes this header); the
// framework only names its members here.
#include <cstdint>

namespace framework::messages {

template <std::uint16_t N>
class HelpTextMessage_base;

using ShowHintMessage = HelpTextMessage_base<214>;
using WithdrawHintMessage = HelpTextMessage_base<215>;

}  // namespace framework::messages
