#pragma once
// The inventory's message families (namespace grelk). They need nothing of
// the game but entity references, so they live with the rest of the
// catalogue. World messages (flags 1) over their id N.
#include <cstdint>
#include <memory>
#include <utility>

#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"
#include "framework/messages/families/EntityFamilies.h"

namespace grelk {

// An inventory object: an entity that can be stored (put it into the
// receiver's inventory).
template <std::uint16_t N>
class InventoryEntityMessage_base : public framework::messages::detail::EntityPayload<N> {
 public:
  InventoryEntityMessage_base() = default;
  explicit InventoryEntityMessage_base(std::shared_ptr<framework::Entity> entity)
      : framework::messages::detail::EntityPayload<N>(entity) {}
};

// Two entities: the holder that would receive an item, then the item.
template <std::uint16_t N>
class InventoryDoubleEntityMessage_base : public framework::messages::detail::EntityPayload<N> {
 public:
  InventoryDoubleEntityMessage_base() = default;
  InventoryDoubleEntityMessage_base(std::shared_ptr<framework::Entity> entity,
                                    std::shared_ptr<framework::Entity> otherEntity)
      : framework::messages::detail::EntityPayload<N>(entity), m_ItemEntity(std::move(otherEntity)) {}

  std::shared_ptr<framework::Entity> getOtherEntity() const { return m_ItemEntity; }

 private:
  std::shared_ptr<framework::Entity> m_ItemEntity;
};

// A count (the total number of items an inventory holds).
template <std::uint16_t N>
class InventoryCountMessage_base : public framework::messages::Message<N, framework::messages::kWorldMessage> {
 public:
  InventoryCountMessage_base() = default;
  explicit InventoryCountMessage_base(std::int32_t count) : m_Count(count) {}

  std::int32_t getCount() const { return m_Count; }

 private:
  std::int32_t m_Count = 0;
};

// A flag (203: true when an item did not fit).
template <std::uint16_t N>
class BoolInventoryMessage_base : public framework::messages::Message<N, framework::messages::kWorldMessage> {
 public:
  BoolInventoryMessage_base() = default;
  explicit BoolInventoryMessage_base(bool flag) : m_Flag(flag) {}

  bool getFlag() const { return m_Flag; }

 private:
  bool m_Flag = false;
};

// An inventory notice without payload.
template <std::uint16_t N>
class InventoryMessage_base : public framework::messages::Message<N, framework::messages::kWorldMessage> {};

// Launch an item of a type from a position at a speed (the cannon's shot).
template <std::uint16_t N>
class InventoryItemMessage_base : public framework::messages::Message<N, framework::messages::kWorldMessage> {
 public:
  InventoryItemMessage_base() = default;
  InventoryItemMessage_base(std::int32_t itemType, const framework::Vector4d& position, double speed)
      : m_ItemType(itemType), m_Position(position), m_Speed(speed) {}

  std::int32_t getItemType() const { return m_ItemType; }
  framework::Vector4d getPosition() const { return m_Position; }
  double getSpeed() const { return m_Speed; }

 private:
  std::int32_t m_ItemType = 0;
  framework::Vector4d m_Position;
  double m_Speed = 0.0;
};

// A number of items of a type (the inventory uses one item of the type and
// does not read the count).
template <std::uint16_t N>
class InventoryItemCountMessage_base : public framework::messages::Message<N, framework::messages::kWorldMessage> {
 public:
  InventoryItemCountMessage_base() = default;
  InventoryItemCountMessage_base(std::int32_t count, std::int32_t itemType)
      : m_Count(count), m_ItemType(itemType) {}

  std::int32_t getCount() const { return m_Count; }
  std::int32_t getItemType() const { return m_ItemType; }

 private:
  std::int32_t m_Count = 0;
  std::int32_t m_ItemType = 0;
};

}  // namespace grelk
