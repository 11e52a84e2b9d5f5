#pragma once
// Families whose payload names entities. An entity reference is a strong
// std::shared_ptr: a message and each of its copies keep the entity alive,
// and the pointer may be empty. Accessors return copies of the pointer, so a
// caller that keeps one shares ownership. Every family here is a world
// message (flags 1) over its id N.
#include <cstdint>
#include <memory>

#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"

namespace framework {
class Entity;
}

namespace framework::messages {

namespace detail {

// The one-entity layout shared by the entity notice families.
template <std::uint16_t N>
class EntityPayload : public Message<N, kWorldMessage> {
 public:
  EntityPayload() = default;
  explicit EntityPayload(const std::shared_ptr<Entity>& entity) : m_Entity(entity) {}

  std::shared_ptr<Entity> getEntity() const { return m_Entity; }

 protected:
  std::shared_ptr<Entity> m_Entity;
};

}  // namespace detail

// A notice about an entity.
template <std::uint16_t N>
class EntityMessage : public detail::EntityPayload<N> {
 public:
  using detail::EntityPayload<N>::EntityPayload;
};

// An action request that names an entity.
template <std::uint16_t N>
class ObjectActionEntityMessage_base : public detail::EntityPayload<N> {
 public:
  using detail::EntityPayload<N>::EntityPayload;
};

// A collision notice; the entity is the other party.
template <std::uint16_t N>
class CollisionEntityMessage_base : public detail::EntityPayload<N> {
 public:
  using detail::EntityPayload<N>::EntityPayload;
};

// An entity announced for spawning (an island names itself once it has a
// spawn position).
template <std::uint16_t N>
class SpawnEntityMessage_base : public detail::EntityPayload<N> {
 public:
  using detail::EntityPayload<N>::EntityPayload;
};

// An entity handed to the chunk grid (a food palm about itself).
template <std::uint16_t N>
class GridChunkEntityMessage : public detail::EntityPayload<N> {
 public:
  using detail::EntityPayload<N>::EntityPayload;
};

// A flag about an entity. Fields: flag, then entity; the constructor takes
// them the other way round.
template <std::uint16_t N>
class EntityBoolMessage_base : public Message<N, kWorldMessage> {
 public:
  EntityBoolMessage_base() = default;
  EntityBoolMessage_base(const std::shared_ptr<Entity>& entity, bool flag)
      : m_Flag(flag), m_Entity(entity) {}

  bool getFlag() const { return m_Flag; }
  std::shared_ptr<Entity> getEntity() const { return m_Entity; }

 private:
  bool m_Flag = false;
  std::shared_ptr<Entity> m_Entity;
};

// An amount with an entity (for damage, the entity that caused it).
template <std::uint16_t N>
class FactorMessage_base : public Message<N, kWorldMessage> {
 public:
  FactorMessage_base() = default;
  FactorMessage_base(double factor, const std::shared_ptr<Entity>& entity)
      : m_Factor(factor), m_Entity(entity) {}

  double getFactor() const { return m_Factor; }
  std::shared_ptr<Entity> getEntity() const { return m_Entity; }

 private:
  double m_Factor = 0.0;
  std::shared_ptr<Entity> m_Entity;
};

// An action about an entity at a position (a hold request: the vector's
// length is the hold distance).
template <std::uint16_t N>
class ObjectActionEntityVectorMessage_base : public detail::EntityPayload<N> {
 public:
  ObjectActionEntityVectorMessage_base() = default;
  ObjectActionEntityVectorMessage_base(const std::shared_ptr<Entity>& entity, const Vector4d& vector)
      : detail::EntityPayload<N>(entity), m_Vector(vector) {}

  Vector4d getVector() const { return m_Vector; }

 private:
  Vector4d m_Vector;
};

}  // namespace framework::messages
