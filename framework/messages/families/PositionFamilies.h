#pragma once
// Families whose payload is positions: destinations, journeys, terrain edits
// and chunk indices. All four components of a vector are stored and copied.
// World messages (flags 1) over their id N.
#include <cstdint>

#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"

namespace framework::messages {

// An action at a position (a destination, or where something was let go).
template <std::uint16_t N>
class ObjectActionVectorMessage_base : public Message<N, kWorldMessage> {
 public:
  ObjectActionVectorMessage_base() = default;
  explicit ObjectActionVectorMessage_base(const Vector4d& vector) : m_Position(vector) {}

  Vector4d getVector() const { return m_Position; }

 private:
  Vector4d m_Position;
};

// A new destination and whether the destination component removes itself on
// arrival.
template <std::uint16_t N>
class ObjectActionVectorRemoveMessage_base : public Message<N, kWorldMessage> {
 public:
  ObjectActionVectorRemoveMessage_base() = default;
  ObjectActionVectorRemoveMessage_base(const Vector4d& vector, bool remove)
      : m_Vector(vector), m_Remove(remove) {}

  Vector4d getVector() const { return m_Vector; }
  bool getRemove() const { return m_Remove; }

 private:
  Vector4d m_Vector;
  bool m_Remove = false;
};

// A journey from a start to an end position at a height.
template <std::uint16_t N>
class ObjectActionStartEndHeightMessage_base : public Message<N, kWorldMessage> {
 public:
  ObjectActionStartEndHeightMessage_base() = default;
  ObjectActionStartEndHeightMessage_base(const Vector4d& start, const Vector4d& end, const double& height)
      : m_Start(start), m_End(end), m_Height(height) {}

  Vector4d getStart() const { return m_Start; }
  Vector4d getEnd() const { return m_End; }
  double getHeight() const { return m_Height; }

 private:
  Vector4d m_Start;
  Vector4d m_End;
  double m_Height = 0.0;
};

// A terrain edit: the edited point, then the position of the chunk entity
// (its corner) that holds it.
template <std::uint16_t N>
class GridChunkPositionMessage_base : public Message<N, kWorldMessage> {
 public:
  GridChunkPositionMessage_base() = default;
  GridChunkPositionMessage_base(const Vector4d& position, const Vector4d& chunkPosition)
      : m_Position(position), m_ChunkPosition(chunkPosition) {}

  Vector4d getPosition() const { return m_Position; }
  Vector4d getChunkPosition() const { return m_ChunkPosition; }

 private:
  Vector4d m_Position;
  Vector4d m_ChunkPosition;
};

// A chunk index (x, y, z and a fourth word, all signed 32-bit): a question to
// a chunk (209, 210) or a chunk's answer (208).
template <std::uint16_t N>
class ChunkReadyMessage : public Message<N, kWorldMessage> {
 public:
  ChunkReadyMessage() = default;
  explicit ChunkReadyMessage(const ChunkIndex& index) : m_Index(index) {}

  ChunkIndex getIndex() const { return m_Index; }

 private:
  ChunkIndex m_Index;
};

}  // namespace framework::messages
