#pragma once
// Islands: created (84), placed in the world for the missions to populate
// (212), and the island questions of the seek behaviour, each carrying its
// own reply path (every copy answers the same function).
#include <cstdint>
#include <list>
#include <memory>

#include "framework/Callback.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"
#include "framework/messages/families/EntityFamilies.h"

namespace framework::messages {

using IslandCreatedMessage = EntityMessage<84>;
using IslandPlacedMessage = SpawnEntityMessage_base<212>;

}  // namespace framework::messages

namespace framework {
class Entity;
}

namespace grelk {

// A question about two positions a and b, carrying the path its answer takes.
template <std::uint16_t ID, class ReplyCallback>
class TwoPositionQuestion : public framework::messages::Message<ID, framework::messages::kWorldMessage> {
 public:
  using Reply = ReplyCallback;

  TwoPositionQuestion() = default;
  TwoPositionQuestion(const framework::Vector4d& a, const framework::Vector4d& b, const Reply& reply)
      : m_A(a), m_B(b), m_Reply(reply) {}

  framework::Vector4d getA() const { return m_A; }
  framework::Vector4d getB() const { return m_B; }
  const Reply& getReply() const { return m_Reply; }

 private:
  framework::Vector4d m_A;
  framework::Vector4d m_B;
  Reply m_Reply;
};

// 85: do positions a and b lie on islands with the same island number?
class IsOnSameIslandMessage : public TwoPositionQuestion<85, framework::Callback<void (*)(bool)>> {
 public:
  using TwoPositionQuestion::TwoPositionQuestion;
};

using IslandEntityList = std::list<std::shared_ptr<framework::Entity>>;

// 86: which islands hold the loaded chunks at a and at b? The chunk helper
// answers with a list: the island at a, then the island at b, each only when
// its chunk is loaded (an empty entry for a chunk of no island).
class GetIslandAtPositionMessageTwo
    : public TwoPositionQuestion<86, framework::Callback<void (*)(const IslandEntityList&)>> {
 public:
  using EntityList = IslandEntityList;
  using TwoPositionQuestion::TwoPositionQuestion;
};

}  // namespace grelk
