/*
 * Carries a chunk's densities over the network as one signed byte per sample, in half units.
 * fromLayer packs a layer, encode and decode move kind, index and samples in that fixed order, and
 * applyTo writes the densities back.
 */
#include "game/network/ChunkData.h"

#include <cmath>
#include <cstdlib>

#include "framework/data/Coder.h"
#include "framework/network/PayloadLimits.h"
#include "framework/network/PayloadReading.h"

namespace grelk {

namespace {

// The farthest chunk index a peer may name: that of the farthest position.
constexpr std::int32_t kMaxChunkIndex =
    static_cast<std::int32_t>(framework::network::kMaxCoordinate / framework::math::kChunkSize) + 1;

bool isNearIndex(std::int32_t value) { return std::abs(value) <= kMaxChunkIndex; }

}  // namespace

ChunkData ChunkData::fromLayer(const DensityLayer& layer) {
  ChunkData data;
  data.m_Kind = kWithSamples;
  data.m_Index = layer.getChunkIndex();
  for (int i = 0; i < kSampleCount; ++i) data.m_Samples[i] = sampleByte(layer[i].w);
  return data;
}

std::int8_t ChunkData::sampleByte(double density) {
  // NaN would slip through both comparisons below, and casting it to an integer is undefined.
  if (std::isnan(density)) return 0;
  // Fractions are cut towards zero: 0.74 becomes 1 and reads back as 0.5. A density of 70 is held
  // at 127 and reads back as 63.5.
  const double doubled = std::trunc(density * 2.0);
  if (doubled <= -128.0) return -128;
  if (doubled >= 127.0) return 127;
  return static_cast<std::int8_t>(doubled);
}

void ChunkData::encode(framework::Coder& coder) const {
  coder.put(m_Kind);
  if (!hasSamples()) return;
  coder.put(m_Index);
  coder.putBytes(m_Samples.data(), kSampleCount);
}

void ChunkData::decode(framework::Coder& coder) {
  m_Kind = coder.read<std::uint8_t>();
  if (!hasSamples()) return;
  const ChunkIndex index = coder.read<ChunkIndex>();
  // Tested on a local copy, so a refused index never reaches m_Index.
  if (!isNearIndex(index.x) || !isNearIndex(index.y) || !isNearIndex(index.z)) {
    throw framework::network::PayloadRefused("a chunk index that lies far out");
  }
  m_Index = index;
  coder.getBytes(m_Samples.data(), kSampleCount);
}

void ChunkData::applyTo(DensityLayer& layer) const {
  // Only w is written; the layer's positions stay its own.
  for (int i = 0; i < kSampleCount; ++i) layer[i].w = m_Samples[i] * 0.5;
}

}  // namespace grelk
