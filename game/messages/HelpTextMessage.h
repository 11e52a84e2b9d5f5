#pragma once
// HelpTextMessage_base<N>: a tutorial hint text under a key (the hint's text
// id). ShowHintMessage (214) shows the text under its key, WithdrawHintMessage
// (215) withdraws the hint of that key; both names come with the catalogue
// header included below. The text is the widget toolkit's string, so this
// family lives with the game, which links the toolkit; the framework library
// never includes it.
#include <CEGUI/String.h>

#include <cstdint>

#include "framework/messages/Message.h"
#include "framework/messages/catalogue/HintMessages.h"

namespace framework::messages {

// Fields: text, then key; the constructor takes the key first. A copy owns
// its own text.
template <std::uint16_t N>
class HelpTextMessage_base : public Message<N, kWorldMessage> {
 public:
  HelpTextMessage_base() = default;
  HelpTextMessage_base(std::int32_t key, const CEGUI::String& text) : m_Text(text), m_Key(key) {}

  const CEGUI::String& getText() const { return m_Text; }
  std::int32_t getKey() const { return m_Key; }

 private:
  CEGUI::String m_Text;
  std::int32_t m_Key = 0;
};

}  // namespace framework::messages
