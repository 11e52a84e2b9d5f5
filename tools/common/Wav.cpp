/*
 * Builds the whole sound file in memory, a 44-byte header followed by the samples with the low
 * byte first, and passes it to writeFile in one piece.
 */
#include "tools/common/Wav.h"

#include <cmath>
#include <cstdint>

#include "tools/common/Files.h"

namespace tools {

namespace {
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

void writeWav(const std::vector<float>& samples, const std::string& relative, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts the bytes after this field: 100 samples make 200 data bytes and 236 here.
  put32(out, 36 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<uint32_t>(sampleRate));
  put32(out, static_cast<uint32_t>(sampleRate * 2));
  put16(out, 2);   // block align
  put16(out, 16);  // bits per sample
  out += "data";
  put32(out, dataBytes);
  for (float s : samples) {
    const float c = std::fmax(-1.0f, std::fmin(1.0f, s));
    // Scaling by 32767 keeps both ends within 16 bits; -1 becomes -32767, stored as 0x8001.
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  writeFile(relative, out);
}

}  // namespace tools
