#pragma once
// The ray-cast request (117) and its result (118). The request carries its
// reply path: the Physics container runs the ray test and answers through
// the request's callback, on the worker that the requester named (or at once
// when it named none).
#include <cstdint>
#include <memory>

#include "framework/Callback.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"

namespace framework {
class Entity;
}

namespace framework::messages {

// 118: whether the ray hit something, the hit point (w = 0), the request's
// kind and the request's requester.
class RaycastResultMessage : public Message<118, kWorldMessage> {
 public:
  RaycastResultMessage() = default;
  RaycastResultMessage(bool hit, const Vector4d& point, const std::shared_ptr<Entity>& entity, std::int32_t kind)
      : m_Hit(hit), m_Point(point), m_Kind(kind), m_Entity(entity) {}

  bool isHit() const { return m_Hit; }
  Vector4d getPoint() const { return m_Point; }
  std::int32_t getKind() const { return m_Kind; }
  std::shared_ptr<Entity> getEntity() const { return m_Entity; }

 private:
  bool m_Hit = false;
  Vector4d m_Point;
  std::int32_t m_Kind = 0;
  std::shared_ptr<Entity> m_Entity;
};

// 117: a closest-hit ray test from one point to another.
class RaycastDataMessage : public Message<117, kWorldMessage> {
 public:
  using Reply = Callback<void (*)(const RaycastResultMessage&)>;

  RaycastDataMessage() = default;
  // Without a reply path: reply() does nothing.
  RaycastDataMessage(const Vector4d& from, const Vector4d& to, const std::shared_ptr<Entity>& requester,
                     std::int32_t kind)
      : m_From(from), m_To(to), m_Requester(requester), m_Kind(kind) {}
  // With a reply path; the kind is 0.
  RaycastDataMessage(const Vector4d& from, const Vector4d& to, const std::shared_ptr<Entity>& requester,
                     const Reply& reply)
      : m_From(from), m_To(to), m_Requester(requester), m_Reply(reply) {}

  Vector4d getFrom() const { return m_From; }
  Vector4d getTo() const { return m_To; }
  std::shared_ptr<Entity> getRequester() const { return m_Requester; }
  std::int32_t getKind() const { return m_Kind; }
  const Reply& getReply() const { return m_Reply; }

  // Delivers the result along the reply path; false when there is none.
  bool reply(const RaycastResultMessage& result) const { return m_Reply(result); }

 private:
  Vector4d m_From;
  Vector4d m_To;
  std::shared_ptr<Entity> m_Requester;
  std::int32_t m_Kind = 0;
  Reply m_Reply;
};

}  // namespace framework::messages
