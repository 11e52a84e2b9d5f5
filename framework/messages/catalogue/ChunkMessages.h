#pragma once
// The chunk questions of the physics side: is the chunk under a body ready
// (209 to the chunks, answered 208) and is it loaded at all (210 to the chunk
// helper, answered 211).
#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"
#include "framework/messages/families/PositionFamilies.h"

namespace framework::messages {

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
