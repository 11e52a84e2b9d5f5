#pragma once
// Writes mono 16-bit PCM RIFF/WAVE files: the format the sound engine places
// in space (stereo sounds cannot be positioned).

#include <string>
#include <vector>

namespace tools {

constexpr int kSampleRate = 22050;

// samples in [-1, 1]; they are clipped. relative: a path below the output root.
void writeWav(const std::vector<float>& samples, const std::string& relative,
              int sampleRate = kSampleRate);

}  // namespace tools
