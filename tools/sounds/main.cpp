// Synthesises every sound of "audio/" from oscillators, filtered noise and
// envelopes, and writes each as a mono WAV file.
// Run by the build: tarvok_make_sounds RUN_FOLDER

#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <vector>

#include "game/assets/AssetNames.h"
#include "tools/common/Files.h"
#include "tools/common/Noise.h"
#include "tools/common/Wav.h"

namespace {

using tools::kSampleRate;
using Buffer = std::vector<float>;
constexpr float kTwoPi = 6.2831853f;

// The sample count is cut to a whole number, so a length that falls between two samples loses the
// fraction. The recipes size their buffers here and then write by index.
Buffer silence(float seconds) { return Buffer(static_cast<size_t>(seconds * kSampleRate), 0.0f); }
float timeOf(size_t i) { return static_cast<float>(i) / kSampleRate; }

// Adds src into dst starting at `at` seconds, scaled by gain.
void add(Buffer& dst, const Buffer& src, float at, float gain = 1.0f) {
  // `at` must not be negative, because a negative float has no defined conversion to size_t.
  const size_t start = static_cast<size_t>(at * kSampleRate);
  // A late sound lengthens dst instead of being cut off, and dst never shrinks. In pick(), 0.07 s
  // of tone plus a 0.1 s tone added at 0.06 s makes 0.16 s. The resize has to come before the
  // loop, which writes up to start + src.size().
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

// Exponential decay envelope with a short attack.
float envelope(float t, float attack, float decay) {
  // A zero attack means full level from the first sample and avoids dividing by zero; chop()
  // relies on this. decay must not be zero: it is the time in which the level falls to about 37 %.
  const float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
  return a * std::exp(-t / decay);
}

// One-pole filters: smooth (low-pass) or keep the edges (high-pass).
class OnePole {
 public:
  explicit OnePole(float cutoff) { setCutoff(cutoff); }
  // Only the coefficient changes and m_Y is kept, so explosion() can move the cutoff for each
  // sample without a jump in the output. A higher cutoff brings m_A closer to 1, and the output
  // then follows the input faster.
  void setCutoff(float cutoff) { m_A = 1.0f - std::exp(-kTwoPi * cutoff / kSampleRate); }
  float low(float x) { return m_Y += m_A * (x - m_Y); }
  // The high part is what remains after the low part is taken away. The call advances the same m_Y
  // as low(), so use one of the two, once per sample, on any one filter.
  float high(float x) { return x - low(x); }

 private:
  float m_A = 0, m_Y = 0;
};

// Band-pass biquad (constant peak gain).
class BandPass {
 public:
  BandPass(float centre, float q) { set(centre, q); }
  // Recomputes the coefficients but leaves the stored samples alone, so the centre can be swept
  // while sound runs through. q is a divisor and must not be zero; a larger q gives a narrower
  // band.
  void set(float centre, float q) {
    const float w = kTwoPi * centre / kSampleRate, alpha = std::sin(w) / (2.0f * q);
    // Dividing all coefficients by a0 here spares process() that division.
    const float a0 = 1.0f + alpha;
    m_B0 = alpha / a0;
    m_B2 = -alpha / a0;
    m_A1 = -2.0f * std::cos(w) / a0;
    m_A2 = (1.0f - alpha) / a0;
  }
  float process(float x) {
    // The previous input has a zero coefficient in this filter, so it is missing from the sum.
    // m_X1 is still kept because it becomes m_X2 for the next sample.
    const float y = m_B0 * x + m_B2 * m_X2 - m_A1 * m_Y1 - m_A2 * m_Y2;
    // The older value must be overwritten first; the other way round, both would hold the newest
    // sample.
    m_X2 = m_X1;
    m_X1 = x;
    m_Y2 = m_Y1;
    m_Y1 = y;
    return y;
  }

 private:
  float m_B0 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0, m_X1 = 0, m_X2 = 0, m_Y1 = 0, m_Y2 = 0;
};

class Noise {
 public:
  explicit Noise(uint64_t seed) : m_Rng(seed) {}
  // Stretches 0 to 1 into -1 to 1, so that 0.5 becomes silence and the noise has no constant
  // offset.
  float white() { return m_Rng.uniform() * 2.0f - 1.0f; }

 private:
  tools::Rng m_Rng;
};

// A tone gliding from f0 to f1 (exponentially) with a decaying envelope;
// `shape` mixes sine (0) towards square (1).
Buffer glide(float seconds, float f0, float f1, float attack, float decay, float shape = 0.0f) {
  Buffer b = silence(seconds);
  float phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = timeOf(i);
    // Equal times give equal pitch ratios: halfway from 900 to 140 Hz the tone is at about 355 Hz,
    // not 520. Neither frequency may be zero.
    const float f = f0 * std::pow(f1 / f0, t / seconds);
    // The phase is summed step by step because the frequency changes. Multiplying the current
    // frequency by t would bend the pitch away from the intended curve.
    phase += kTwoPi * f / kSampleRate;
    const float s = std::sin(phase);
    const float sq = s >= 0 ? 1.0f : -1.0f;
    // A square wave carries more energy than a sine of the same height, so it is held to 0.6. With
    // shape 0.7 the mix is 0.3 of sine and 0.42 of square.
    b[i] = ((1.0f - shape) * s + shape * sq * 0.6f) * envelope(t, attack, decay);
  }
  return b;
}

// A bell-like tone: a few inharmonic partials with their own decays.
Buffer bell(float seconds, float f, float decay, std::initializer_list<std::pair<float, float>> partials) {
  Buffer b = silence(seconds);
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = timeOf(i);
    float s = 0;
    // A partial is a multiple of f and a level. Its decay time is divided by the multiple, so high
    // partials die first: with decay 0.25, partial 2.76 fades with a time constant of about 0.09
    // s.
    for (const auto& p : partials) s += std::sin(kTwoPi * f * p.first * t) * p.second * std::exp(-t * p.first / decay);
    b[i] = s * std::min(1.0f, t / 0.003f);
  }
  return b;
}

// A burst of band-limited noise.
Buffer noiseBurst(float seconds, float centre, float q, float attack, float decay, uint64_t seed) {
  Buffer b = silence(seconds);
  Noise n(seed);
  BandPass bp(centre, q);
  // The factor 3 makes up for level lost in the filter. It matters where bursts are mixed with
  // other sounds, since finish() scales only the sum.
  for (size_t i = 0; i < b.size(); ++i) b[i] = bp.process(n.white()) * envelope(timeOf(i), attack, decay) * 3.0f;
  return b;
}

// Peak-normalises to `peak` and fades the last milliseconds to avoid clicks.
Buffer finish(Buffer b, float peak = 0.9f) {
  float m = 0;
  for (float s : b) m = std::max(m, std::fabs(s));
  // A silent buffer has no peak to divide by and is left as it is.
  if (m > 0)
    for (float& s : b) s *= peak / m;
  // A sound shorter than 10 ms fades over its whole length. An empty one gives fade 0, and the
  // loop below does not run.
  const size_t fade = std::min(b.size(), static_cast<size_t>(0.01f * kSampleRate));
  // Counts back from the end: the last sample is multiplied by 0, the one before it by 1 / fade,
  // and so on.
  for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / fade;
  return b;
}

Buffer explosion() {
  Buffer b = silence(1.8f);
  Noise n(1);
  OnePole rumble(400), crack(3000);
  float phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = timeOf(i);
    // Sweep the low-pass down as the blast dies; a sub-bass thump under it.
    rumble.setCutoff(1800.0f * std::exp(-t * 3.0f) + 120.0f);
    // Body and snap draw separate values from the same generator, so their order here is part of
    // the resulting sound.
    const float body = rumble.low(n.white()) * envelope(t, 0.004f, 0.45f) * 2.5f;
    const float snap = crack.high(n.white()) * envelope(t, 0.0005f, 0.03f);
    // The thump starts at 100 Hz and sinks towards 30 Hz.
    phase += kTwoPi * (70.0f * std::exp(-t * 2.0f) + 30.0f) / kSampleRate;
    const float thump = std::sin(phase) * envelope(t, 0.002f, 0.35f) * 0.9f;
    b[i] = body + snap * 0.6f + thump;
  }
  return finish(b, 0.95f);
}

Buffer laser() {
  Buffer b = glide(0.32f, 2200.0f, 260.0f, 0.002f, 0.14f, 0.7f);
  // A softer sine starts 150 Hz above the main tone and ends 40 Hz above it, so the two beat
  // against each other and the beat slows down.
  Buffer vib = glide(0.32f, 2350.0f, 300.0f, 0.002f, 0.12f, 0.0f);
  add(b, vib, 0.0f, 0.5f);
  return finish(b, 0.8f);
}

Buffer blueEye() {
  // A shimmering, eerie zap: a frequency-modulated tone with a rising pitch.
  Buffer b = silence(0.55f);
  float phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = timeOf(i);
    const float f = 500.0f + 900.0f * t;
    // The swing is added to the phase when the sine is taken, not summed into it. The pitch
    // therefore wavers by up to 6 * 37 = 222 Hz around f without drifting from it.
    const float mod = std::sin(kTwoPi * 37.0f * t) * 6.0f;
    phase += kTwoPi * f / kSampleRate;
    b[i] = std::sin(phase + mod) * envelope(t, 0.02f, 0.2f);
  }
  return finish(b, 0.8f);
}

Buffer digitalBoomerang() {
  // A throw: a whoosh of swept noise with a quick warbling arpeggio.
  Buffer b = silence(0.5f);
  Noise n(3);
  BandPass bp(600, 3);
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = timeOf(i);
    // The centre climbs from 500 Hz to 3000 Hz at 0.25 s and falls back. The loudness below
    // follows the same half sine, so the whoosh is loudest where it is highest.
    bp.set(500.0f + 2500.0f * std::sin(3.1416f * t / 0.5f), 4.0f);
    b[i] = bp.process(n.white()) * std::sin(3.1416f * t / 0.5f) * 2.0f;
  }
  const float notes[] = {660, 990, 1320, 880, 1760};
  // Notes start 0.07 s apart and last 0.08 s, so neighbours overlap slightly. The last ends at
  // 0.39 s, inside the buffer.
  for (int k = 0; k < 5; ++k) add(b, glide(0.08f, notes[k], notes[k] * 1.05f, 0.003f, 0.03f, 1.0f), 0.03f + k * 0.07f, 0.35f);
  return finish(b, 0.8f);
}

Buffer weaponReload() {
  // Two mechanical clicks with a metallic slide between them.
  Buffer b = silence(0.46f);
  add(b, noiseBurst(0.05f, 3200, 4, 0.0005f, 0.008f, 4), 0.0f);
  add(b, bell(0.06f, 1900, 0.8f, {{1.0f, 0.6f}, {2.7f, 0.3f}}), 0.0f, 0.3f);
  Buffer slide = silence(0.18f);
  Noise n(5);
  BandPass bp(2500, 2);
  for (size_t i = 0; i < slide.size(); ++i) {
    const float t = timeOf(i);
    // The band rises from 1800 to 4800 Hz over the slide, which fills the time from 0.08 to 0.26 s
    // between the clicks at 0 and 0.3 s.
    bp.set(1800.0f + 3000.0f * t / 0.18f, 3.0f);
    slide[i] = bp.process(n.white()) * std::sin(3.1416f * t / 0.18f) * 0.8f;
  }
  add(b, slide, 0.08f);
  add(b, noiseBurst(0.06f, 2600, 3, 0.0005f, 0.012f, 6), 0.3f, 1.2f);
  add(b, bell(0.1f, 1400, 0.6f, {{1.0f, 0.6f}, {2.4f, 0.3f}}), 0.3f, 0.4f);
  return finish(b, 0.85f);
}

Buffer projectileShoot() {
  Buffer b = noiseBurst(0.08f, 1200, 1.2f, 0.0005f, 0.015f, 7);
  add(b, glide(0.3f, 900, 140, 0.001f, 0.08f, 0.3f), 0.0f, 0.9f);
  add(b, glide(0.15f, 120, 50, 0.001f, 0.05f, 0.0f), 0.0f, 0.8f);
  return finish(b, 0.9f);
}

// Crunches of soil: grains of low-passed noise.
Buffer dig() {
  Buffer b = silence(0.38f);
  Noise n(8);
  OnePole lp(900);
  tools::Rng rng(9);
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = timeOf(i);
    // About one sample in 25 passes at full level and the rest at a quarter. This comes before the
    // low-pass, which smears the peaks into grains.
    const float grit = rng.uniform() < 0.04f ? 1.0f : 0.25f;
    b[i] = lp.low(n.white() * grit) * envelope(t, 0.01f, 0.12f) * 4.0f;
  }
  add(b, glide(0.1f, 180, 90, 0.002f, 0.04f), 0.0f, 0.5f);
  return finish(b, 0.85f);
}

Buffer digLeaves() {
  Buffer b = silence(0.45f);
  Noise n(10);
  OnePole hp(2500);
  tools::Rng rng(11);
  float gate = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = timeOf(i);
    if (rng.uniform() < 0.002f) gate = 1.0f;
    // The gate opens at random and then halves about every 231 samples, so a rustle has a sharp
    // start and a short tail. The 0.25 below keeps a quiet hiss between rustles.
    gate *= 0.997f;
    b[i] = hp.high(n.white()) * (0.25f + gate) * std::sin(3.1416f * t / 0.45f);
  }
  return finish(b, 0.7f);
}

Buffer eatingApple() {
  Buffer b = silence(0.6f);
  for (int k = 0; k < 3; ++k) {
    // Three bites, each duller and softer than the last: 2800, 2500 and 2200 Hz at gains 1, 0.85
    // and 0.7. Adding k to the seeds gives each its own noise.
    add(b, noiseBurst(0.12f, 2800.0f - k * 300, 1.5f, 0.002f, 0.03f, 12 + k), 0.05f + k * 0.17f, 1.0f - k * 0.15f);
    add(b, noiseBurst(0.05f, 6000.0f, 3.0f, 0.0005f, 0.006f, 20 + k), 0.05f + k * 0.17f, 0.5f);
  }
  return finish(b, 0.8f);
}

Buffer pick() {
  Buffer b = glide(0.07f, 880, 990, 0.002f, 0.05f, 0.2f);
  add(b, glide(0.1f, 1320, 1480, 0.002f, 0.06f, 0.2f), 0.06f);
  return finish(b, 0.7f);
}

Buffer foodDrop() {
  Buffer b = glide(0.25f, 160, 70, 0.002f, 0.06f);
  add(b, noiseBurst(0.12f, 500, 1.0f, 0.001f, 0.02f, 30), 0.0f, 0.7f);
  return finish(b, 0.8f);
}

Buffer levelUp() {
  // A rising major arpeggio of bells, ending on a held chord.
  Buffer b = silence(1.2f);
  const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
  // Later notes are shorter by more than their delay, so all four stop close together, between
  // 0.91 and 1.0 s, and sound as one chord until then.
  for (int k = 0; k < 4; ++k)
    add(b, bell(1.0f - k * 0.12f, notes[k], 0.5f, {{1.0f, 0.7f}, {2.0f, 0.25f}, {3.01f, 0.1f}}), k * 0.09f);
  return finish(b, 0.8f);
}

Buffer gainCoin() {
  Buffer b = bell(0.1f, 987.8f, 0.3f, {{1.0f, 0.7f}, {2.0f, 0.2f}});
  add(b, bell(0.35f, 1318.5f, 0.35f, {{1.0f, 0.7f}, {2.0f, 0.2f}, {3.0f, 0.1f}}), 0.08f);
  return finish(b, 0.75f);
}

// An axe biting wood: a resonant knock and a short crack.
Buffer chop(uint64_t seed, float pitch) {
  Buffer b = silence(0.4f);
  Noise n(seed);
  BandPass body(pitch, 6.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = timeOf(i);
    // The short noise burst strikes the narrow filter, which goes on ringing at `pitch`; the outer
    // envelope damps that ring. The result is left unfinished so that woodCut() can mix two chops
    // before normalising.
    b[i] = body.process(n.white() * envelope(t, 0.0005f, 0.01f)) * 18.0f * envelope(t, 0.0f, 0.08f);
  }
  // A chop uses up seed and seed + 1, so callers leave a gap: woodCut() takes 50, 52 and then 54.
  add(b, noiseBurst(0.05f, 3500, 2.0f, 0.0003f, 0.006f, seed + 1), 0.0f, 0.7f);
  return b;
}

Buffer woodChop() { return finish(chop(40, 320.0f), 0.9f); }

Buffer woodCut() {
  Buffer b = chop(50, 280.0f);
  add(b, chop(52, 360.0f), 0.22f, 0.8f);
  Buffer crackle = noiseBurst(0.25f, 1800, 1.0f, 0.02f, 0.08f, 54);
  add(b, crackle, 0.3f, 0.3f);
  return finish(b, 0.9f);
}

Buffer danger() {
  Buffer b = silence(0.85f);
  // High and low tones alternate every 0.2 s and last 0.18 s, leaving a short gap after each.
  // Equal start and end frequencies make glide() hold a steady pitch.
  for (int k = 0; k < 2; ++k) {
    add(b, glide(0.18f, 880, 880, 0.005f, 0.5f, 0.8f), k * 0.4f);
    add(b, glide(0.18f, 660, 660, 0.005f, 0.5f, 0.8f), k * 0.4f + 0.2f);
  }
  return finish(b, 0.75f);
}

Buffer digMetal() {
  Buffer b = bell(0.6f, 420.0f, 0.25f, {{1.0f, 0.5f}, {2.76f, 0.4f}, {5.4f, 0.3f}, {8.93f, 0.2f}});
  add(b, noiseBurst(0.04f, 4000, 2.0f, 0.0003f, 0.005f, 60), 0.0f, 0.8f);
  return finish(b, 0.85f);
}

Buffer drill() {
  Buffer b = silence(0.8f);
  Noise n(70);
  OnePole lp(3000);
  float phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = timeOf(i);
    const float f = 110.0f + 60.0f * std::min(1.0f, t / 0.2f);
    phase += kTwoPi * f / kSampleRate;
    // The fraction of the current cycle, 0 to 1, becomes a ramp from -1 to 1. Taking the floor
    // makes it unnecessary to wrap phase.
    const float saw = 2.0f * (phase / kTwoPi - std::floor(phase / kTwoPi)) - 1.0f;
    // Fades in over 0.05 s and out from 0.65 s to the end. The 0.8 must match the buffer length.
    const float amp = std::min(1.0f, t / 0.05f) * std::min(1.0f, (0.8f - t) / 0.15f);
    b[i] = (lp.low(saw) * 0.8f + n.white() * 0.15f) * amp * (0.8f + 0.2f * std::sin(kTwoPi * 23.0f * t));
  }
  return finish(b, 0.8f);
}

}  // namespace

int main(int argc, char** argv) {
  if (!tools::parseArguments(argc, argv)) return 2;
  namespace a = grelk::assets;
  // Nothing is synthesised here; a recipe runs when its name comes up in the loop below.
  const std::map<std::string, std::function<Buffer()>> recipes = {
      {a::soundExplosion, explosion},     {a::soundLaser, laser},
      {a::soundBlueEye, blueEye},         {a::soundDigitalBoomerang, digitalBoomerang},
      {a::soundWeaponReload, weaponReload}, {a::soundProjectileShoot, projectileShoot},
      {a::soundDig, dig},                 {a::soundDigLeaves, digLeaves},
      {a::soundEatingApple, eatingApple}, {a::soundPick, pick},
      {a::soundFoodDrop, foodDrop},       {a::soundLevelUp, levelUp},
      {a::soundGainCoin, gainCoin},       {a::soundWoodChop, woodChop},
      {a::soundWoodCut, woodCut},         {a::soundDanger, danger},
      {a::soundDigMetal, digMetal},       {a::soundDrill, drill},
  };
  try {
    std::vector<std::string> names = a::weaponSoundFiles();
    names.insert(names.end(), a::soundFiles().begin(), a::soundFiles().end());
    for (const std::string& name : names) {
      auto it = recipes.find(name);
      // A listed name without a recipe ends the run with status 1, and files written before it
      // stay on disk. A recipe whose name is not listed is simply not run.
      if (it == recipes.end()) throw std::runtime_error("no recipe for \"" + name + "\"");
      tools::writeWav(it->second(), name);
    }
    std::cout << "sounds: " << names.size() << " files written\n";
  } catch (const std::exception& e) {
    std::cerr << "sound generator failed: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
