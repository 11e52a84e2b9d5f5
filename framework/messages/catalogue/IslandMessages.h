#pragma once
// The island questions of the seek behaviour. Each carries its own reply
// path; every copy answers the same function.
#include <list>
#include <memory>

#include "framework/Callback.h"
#include "framework/GrelkVector.h"
#include "framework/messages/Message.h"

namespace framework {
class Entity;
}

namespace grelk {

// 85: do positions a and b lie on islands with the same island number?
class IsOnSameIslandMessage : public framework::messages::Message<85, framework::messages::kWorldMessage> {
 public:
  using Reply = framework::Callback<void (*)(bool)>;

  IsOnSameIslandMessage() = default;
  IsOnSameIslandMessage(const framework::Vector4d& a, const framework::Vector4d& b, const Reply& reply)
      : m_A(a), m_B(b), m_Reply(reply) {}

  framework::Vector4d getA() const { return m_A; }
  framework::Vector4d getB() const { return m_B; }
  const Reply& getReply() const { return m_Reply; }

 private:
  framework::Vector4d m_A;
  framework::Vector4d m_B;
  Reply m_Reply;
};

// 86: which islands hold the loaded chunks at a and at b? The chunk helper
// answers with a list: the island at a, then the island at b, each only when
// its chunk is loaded (an empty entry for a chunk of no island).
class GetIslandAtPositionMessageTwo : public framework::messages::Message<86, framework::messages::kWorldMessage> {
 public:
  using EntityList = std::list<std::shared_ptr<framework::Entity>>;
  using Reply = framework::Callback<void (*)(const EntityList&)>;

  GetIslandAtPositionMessageTwo() = default;
  GetIslandAtPositionMessageTwo(const framework::Vector4d& a, const framework::Vector4d& b, const Reply& reply)
      : m_A(a), m_B(b), m_Reply(reply) {}

  framework::Vector4d getA() const { return m_A; }
  framework::Vector4d getB() const { return m_B; }
  const Reply& getReply() const { return m_Reply; }

 private:
  framework::Vector4d m_A;
  framework::Vector4d m_B;
  Reply m_Reply;
};

}  // namespace grelk
