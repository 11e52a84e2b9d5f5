#pragma once
// The header every message carries: a 16-bit id that picks the dispatcher
// slot, and a 32-bit flags word. Bit 0 marks world messages, bit 30 menu and
// application messages, bit 31 asks an entity to route the message to its own
// dispatcher.
#include <cstdint>

namespace framework::messages {

constexpr std::uint32_t kWorldMessage = 1u;
constexpr std::uint32_t kApplicationMessage = 0x40000000u;
constexpr std::uint32_t kRouteToEntity = 0x80000000u;
constexpr std::uint16_t kMessageIdCount = 246;  // ids 0 to 245

class Message_base {
 public:
  Message_base(const std::uint16_t& id, std::uint32_t flags) : m_MessageId(id), m_Flags(flags) {}
  Message_base(const Message_base&) = default;
  Message_base& operator=(const Message_base&) = default;
  virtual ~Message_base() = default;

  std::uint16_t getMessageId() const { return m_MessageId; }
  std::uint32_t getFlags() const { return m_Flags; }

 protected:
  std::uint16_t m_MessageId;
  std::uint32_t m_Flags;
};

// Fixes a message type's id and flags at compile time, so that the typed
// delivery can index the dispatcher slot with M::id.
template <std::uint16_t ID, std::uint32_t FLAGS>
class Message : public Message_base {
  static_assert(ID < kMessageIdCount, "message ids lie in 0..245");

 public:
  static constexpr std::uint16_t id = ID;
  static constexpr std::uint32_t flags = FLAGS;

  Message() : Message_base(ID, FLAGS) {}
};

}  // namespace framework::messages
