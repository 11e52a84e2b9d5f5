#pragma once
// VectorMessage_base<N>: a scale factor and a vector of four doubles. It
// carries positions (136), orientations (140), pushes, velocities, throws and
// terrain edits (179 to 181, the factor being the radius), and every member
// can travel between games.
//
// Wire payload, type id N, always 40 bytes, little-endian, copied from
// memory without conversion (non-finite values travel as they are):
//   0  f64 factor    8  f64 x    16  f64 y    24  f64 z    32  f64 w
// Checking a received value for range or finiteness is the receiver's job.
#include <cstdint>

#include "framework/data/Coder.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"
#include "framework/network/NetworkMessage_base.h"

namespace framework::messages {

template <std::uint16_t N>
class VectorMessage_base : public Message<N, kWorldMessage>,
                           public network::NetworkMessage<VectorMessage_base<N>> {
 public:
  static constexpr std::uint32_t kMinimumPayloadSize = 40;

  VectorMessage_base() = default;
  // Factor 1.0, so the scaled vector equals the vector.
  explicit VectorMessage_base(const Vector4d& vector) : m_Factor(1.0), m_Vector(vector) {}
  VectorMessage_base(double factor, const Vector4d& vector) : m_Factor(factor), m_Vector(vector) {}
  // Reads the 40 payload bytes at the coder's position and moves past them.
  // Id and flags are N and 1 whatever the bytes say. A coder with fewer than
  // 40 bytes left throws CoderRangeError; network receivers go through
  // network::decodePayload, which refuses such a payload with a log line.
  explicit VectorMessage_base(Coder& coder) {
    coder.get(m_Factor);
    coder.get(m_Vector);
  }

  VectorMessage_base(const VectorMessage_base&) = default;
  VectorMessage_base& operator=(const VectorMessage_base&) = default;

  double getFactor() const { return m_Factor; }
  Vector4d getVector() const { return m_Vector; }
  // Each of the four components times the factor, w included.
  Vector4d getScaledVector() const { return m_Vector * m_Factor; }

  void encode(Coder& coder) const override {
    coder.put(m_Factor);
    coder.put(m_Vector);
  }

 private:
  double m_Factor = 0.0;
  Vector4d m_Vector;
};

}  // namespace framework::messages
