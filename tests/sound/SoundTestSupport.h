#pragma once
// Helpers of the sound tests: tiny WAV files made on the spot, a private
// folder, and a log listener.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace soundtest {

// A mono 16-bit PCM WAV of a sine tone.
inline void writeWav(const std::string& path, double seconds, int sampleRate = 22050) {
  const auto samples = static_cast<std::uint32_t>(seconds * sampleRate);
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFFu));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFFu));
    out.put(static_cast<char>(v >> 8));
  };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(sampleRate));
  u32(static_cast<std::uint32_t>(sampleRate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(2 * 3.14159265 * 440.0 * t))));
  }
}

// A private folder named "tarvok-sound-..." for the files a test writes.
class TempFolder : public testsupport::TempFolder {
 public:
  TempFolder() : testsupport::TempFolder("tarvok-sound") {}
};

using LogCapture = testsupport::LogCapture;

}  // namespace soundtest
