#pragma once
// One voxel chunk on the wire, for a LAN client: its index and the density
// of its terrain layer, one signed byte per sample.
//
// Wire (message 176): a kind byte; kind 2 only: the chunk index (four i32)
// and 729 signed bytes, the 9 x 9 x 9 samples in the layer's storage order.
// A sample's density d travels as trunc(2d) held to -128..127, so values
// from -64.0 to 63.5 come back in steps of 0.5 (fractions cut toward zero)
// and anything beyond keeps its sign: solid never turns into air on the way,
// nor air into solid. A density that is not a number travels as 0.
// Decoding refuses (PayloadRefused) a chunk index farther out than any
// position a peer may name.
#include <array>
#include <cstdint>

#include "framework/data/Codeable.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/world/GridStructure.h"

namespace grelk {

class ChunkData : public framework::Codeable {
 public:
  // A kind byte alone.
  static constexpr std::uint32_t kMinimumPayloadSize = 1;
  static constexpr std::uint8_t kWithSamples = 2;
  using Samples = std::array<std::int8_t, kSampleCount>;

  ChunkData() = default;
  // Kind 2: the layer's chunk index and its samples' densities (w).
  static ChunkData fromLayer(const DensityLayer& layer);

  void encode(framework::Coder& coder) const override;
  void decode(framework::Coder& coder) override;

  std::uint8_t getKind() const { return m_Kind; }
  bool hasSamples() const { return m_Kind == kWithSamples; }
  const ChunkIndex& getChunkIndex() const { return m_Index; }
  const Samples& getSamples() const { return m_Samples; }
  // Writes the densities (sample byte x 0.5) into the layer's w values.
  void applyTo(DensityLayer& layer) const;

  // The byte a density travels as.
  static std::int8_t sampleByte(double density);

 private:
  std::uint8_t m_Kind = 0;
  ChunkIndex m_Index;
  Samples m_Samples{};
};

using framework::messages::ChunkDataMessage;

}  // namespace grelk
