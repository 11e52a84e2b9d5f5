#pragma once
// The experience exchanges: totals and gains (SetExperienceMessage), the
// upgrade question and its answer (AskExperienceMessage_base,
// BoolExperienceMessage) and the per-skill ask and tell
// (GetExperienceMessage_base, TellExperienceMessage_base). World messages.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/ExperienceLevel.h"
#include "framework/messages/Message.h"
#include "framework/messages/families/EntityFamilies.h"

namespace framework::messages {

// A signed number: experience points gained or spent, a total or a level.
template <std::uint16_t N>
class SetExperienceMessage : public Message<N, kWorldMessage> {
 public:
  SetExperienceMessage() = default;
  explicit SetExperienceMessage(std::int32_t value) : m_Value(value) {}

  std::int32_t getValue() const { return m_Value; }

 private:
  std::int32_t m_Value = 0;
};

// A flag (the answer to the upgrade question).
template <std::uint16_t N>
class BoolExperienceMessage : public Message<N, kWorldMessage> {
 public:
  BoolExperienceMessage() = default;
  explicit BoolExperienceMessage(bool flag) : m_Flag(flag) {}

  bool getFlag() const { return m_Flag; }

 private:
  bool m_Flag = false;
};

// A question; the entity is the asker, who receives the answer on its own
// dispatcher.
template <std::uint16_t N>
class AskExperienceMessage_base : public detail::EntityPayload<N> {
 public:
  using detail::EntityPayload<N>::EntityPayload;
};

// A skill's answer: its current level (from 1) and a copy of its whole level
// table, so a copy handed to another worker owns its rows.
template <std::uint16_t N>
class TellExperienceMessage_base : public Message<N, kWorldMessage> {
 public:
  TellExperienceMessage_base() = default;
  TellExperienceMessage_base(std::int32_t level, std::vector<component::ExperienceLevel> levels)
      : m_Level(level), m_Levels(std::move(levels)) {}

  std::int32_t getLevel() const { return m_Level; }
  const std::vector<component::ExperienceLevel>& getLevels() const { return m_Levels; }

 private:
  std::int32_t m_Level = 0;
  std::vector<component::ExperienceLevel> m_Levels;
};

// Asks one skill for its state; the skill answers with TELL to the asker and
// is later told to buy a level with SET. The two types only name the
// exchange; the payload is the asker.
template <std::uint16_t N, class TELL, class SET>
class GetExperienceMessage_base : public detail::EntityPayload<N> {
 public:
  using TellMessage = TELL;
  using SetMessage = SET;
  using detail::EntityPayload<N>::EntityPayload;
};

}  // namespace framework::messages
