#pragma once
// The chunk grid's messages: terrain edits (179 to 181, the factor being
// the sphere's radius), the dug notice (205), entities announced to the grid
// (207), and the chunk questions of the physics side: is the chunk under a
// body ready (209 to the chunks, answered 208) and is it loaded at all (210
// to the chunk helper, answered 211).
#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/messages/families/PositionFamilies.h"
#include "framework/messages/families/VectorMessage.h"

namespace framework::messages {

using DigCraterMessage = VectorMessage_base<179>;
using CarveTerrainMessage = VectorMessage_base<180>;
using FillTerrainMessage = VectorMessage_base<181>;
// The dug point and the position of the chunk entity that holds it.
using TerrainDugMessage = GridChunkPositionMessage_base<205>;
using GridEntityMessage = GridChunkEntityMessage<207>;
using ChunkIsReadyMessage = ChunkReadyMessage<208>;
using IsChunkReadyMessage = ChunkReadyMessage<209>;
using DoesChunkExistMessage = ChunkReadyMessage<210>;

// 211: the chunk helper's answer to 210: the same index and whether such a
// chunk exists.
class ChunkExistsMessage : public Message<211, kWorldMessage> {
 public:
  ChunkExistsMessage() = default;
  ChunkExistsMessage(const ChunkIndex& index, bool exists) : m_Index(index), m_Exists(exists) {}

  ChunkIndex getIndex() const { return m_Index; }
  bool getExists() const { return m_Exists; }

 private:
  ChunkIndex m_Index;
  bool m_Exists = false;
};

}  // namespace framework::messages
