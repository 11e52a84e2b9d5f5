#pragma once
// Families whose payload is a few plain numbers. All are world messages
// (flags 1) over their id N; copies are plain member copies.
#include <cstdint>

#include "framework/messages/Message.h"

namespace framework::messages {

// A value with its maximum: health, strength, speed or fuel reports.
template <std::uint16_t N>
class FullHealthMessage_base : public Message<N, kWorldMessage> {
 public:
  FullHealthMessage_base() = default;
  FullHealthMessage_base(double value, double maximum) : m_Value(value), m_Maximum(maximum) {}

  double getValue() const { return m_Value; }
  double getMaximum() const { return m_Maximum; }

 private:
  double m_Value = 0.0;
  double m_Maximum = 0.0;
};

// One amount: health to heal, strength or fuel to add, a maximum speed.
template <std::uint16_t N>
class HealthMessage_base : public Message<N, kWorldMessage> {
 public:
  HealthMessage_base() = default;
  explicit HealthMessage_base(double amount) : m_Amount(amount) {}

  double getAmount() const { return m_Amount; }

 private:
  double m_Amount = 0.0;
};

// An unsigned 32-bit number: an entity key, or a slot number that senders
// treat as signed (-1 for none; read it back with getSignedId).
template <std::uint16_t N>
class ObjectIdMessage_base : public Message<N, kWorldMessage> {
 public:
  ObjectIdMessage_base() = default;
  explicit ObjectIdMessage_base(const std::uint32_t& id) : m_Id(id) {}

  std::uint32_t getId() const { return m_Id; }
  std::int32_t getSignedId() const { return static_cast<std::int32_t>(m_Id); }

 private:
  std::uint32_t m_Id = 0;
};

// Three signed 32-bit values whose meaning each id's senders decide (mouse
// movement for 166, zeros for the plain key actions).
template <std::uint16_t N>
class KeysMessage_base : public Message<N, kWorldMessage> {
 public:
  KeysMessage_base() = default;
  KeysMessage_base(std::int32_t first, std::int32_t second, std::int32_t third)
      : m_First(first), m_Second(second), m_Third(third) {}

  std::int32_t getFirst() const { return m_First; }
  std::int32_t getSecond() const { return m_Second; }
  std::int32_t getThird() const { return m_Third; }

 private:
  std::int32_t m_First = 0;
  std::int32_t m_Second = 0;
  std::int32_t m_Third = 0;
};

}  // namespace framework::messages
