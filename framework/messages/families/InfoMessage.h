#pragma once
// InfoMessage<ID, T>: one value of type T that the LAN host and its clients
// send each other: a text (173, 178), a client id (174), or a value that
// codes itself (client lists 175, chunk data 176, position lists 177).
//
// Wire payload, type id ID, little-endian:
//   text       i32 length, then the bytes (no terminator)
//   u32        4 bytes
//   Codeable   the value's own encoding (T::encode / T::decode)
// Decoding goes through network::decodePayload, which refuses a short or
// lying payload with a log line; a Codeable's decode refuses values outside
// the limits of framework/network/PayloadLimits.h the same way.
#include <cstdint>
#include <string>
#include <type_traits>

#include "framework/data/Codeable.h"
#include "framework/data/Coder.h"
#include "framework/messages/Message.h"
#include "framework/network/NetworkMessage_base.h"

namespace framework::messages {

template <std::uint16_t ID, class T>
class InfoMessage : public Message<ID, kWorldMessage>, public network::NetworkMessage<InfoMessage<ID, T>> {
  static_assert(std::is_same<T, std::string>::value || std::is_same<T, unsigned int>::value ||
                    std::is_base_of<Codeable, T>::value,
                "an info message carries a text, a u32 or a value that codes itself");

 public:
  static constexpr std::uint32_t kMinimumPayloadSize = [] {
    if constexpr (std::is_base_of<Codeable, T>::value) {
      return T::kMinimumPayloadSize;
    } else {
      return std::uint32_t{4};
    }
  }();

  InfoMessage() = default;
  explicit InfoMessage(T value) : m_Value(std::move(value)) {}
  // Reads the payload at the coder's position and moves past it; throws
  // CoderRangeError or network::PayloadRefused on a payload it cannot take.
  explicit InfoMessage(Coder& coder) {
    if constexpr (std::is_same<T, std::string>::value) {
      coder.getString(m_Value);
    } else if constexpr (std::is_same<T, unsigned int>::value) {
      coder.get(m_Value);
    } else {
      m_Value.decode(coder);
    }
  }
  InfoMessage(const InfoMessage&) = default;
  InfoMessage& operator=(const InfoMessage&) = default;

  const T& getValue() const { return m_Value; }

  void encode(Coder& coder) const override {
    if constexpr (std::is_same<T, std::string>::value) {
      coder.putString(m_Value);
    } else if constexpr (std::is_same<T, unsigned int>::value) {
      coder.put(m_Value);
    } else {
      m_Value.encode(coder);
    }
  }

 private:
  T m_Value{};
};

}  // namespace framework::messages
