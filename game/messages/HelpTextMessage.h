#pragma once
// HelpTextMessage_base<N>: a tutorial hint text under a key (the hint's text
// id). ShowHintMessage (214) shows the text under its key, WithdrawHintMessage
// (215) withdraws the hint of that key; both names come with the catalogue
// header included below. The text is UTF-8 in a std::string: the windows
// that show it turn it into the widget toolkit's string themselves, so
// neither the senders nor this module know the toolkit.
#include <cstdint>
#include <string>
#include <utility>

#include "framework/messages/Message.h"
#include "framework/messages/catalogue/HintMessages.h"

namespace framework::messages {

// Fields: text, then key; the constructor takes the key first. A copy owns
// its own text.
template <std::uint16_t N>
class HelpTextMessage_base : public Message<N, kWorldMessage> {
 public:
  HelpTextMessage_base() = default;
  HelpTextMessage_base(std::int32_t key, std::string utf8Text) : m_Text(std::move(utf8Text)), m_Key(key) {}

  // UTF-8.
  const std::string& getText() const { return m_Text; }
  std::int32_t getKey() const { return m_Key; }

 private:
  std::string m_Text;
  std::int32_t m_Key = 0;
};

}  // namespace framework::messages
