/*
 * Turns plain functions of u and v into lit, finished pictures. A recipe typically samples its
 * height with heightField, passes the grid to relief together with a colour function, and applies
 * addGrain last, so the grain is not shaded. Both sampling passes use pixel centres, so a colour
 * function that recomputes a pattern hits the same points as the height did. Colours are clamped
 * after each step and alpha is kept.
 */
#include "tools/textures/TextureKit.h"

#include <cmath>

namespace tools::tex {

Rgba ramp(std::initializer_list<Stop> stops, float t) {
  const Stop* prev = nullptr;
  for (const Stop& s : stops) {
    if (t <= s.t) {
      if (!prev) return s.c;
      // For stops at 0.45 and 0.75, t = 0.6 gives k = 0.5. Values outside the stops take the
      // nearest end colour.
      const float k = (t - prev->t) / std::max(1e-6f, s.t - prev->t);
      return mix(prev->c, s.c, k);
    }
    prev = &s;
  }
  return prev ? prev->c : Rgba{};
}

std::vector<float> heightField(int size, const std::function<float(float, float)>& h) {
  std::vector<float> out(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) out[y * size + x] = h((x + 0.5f) / size, (y + 0.5f) / size);
  return out;
}

Image relief(int size, const std::vector<float>& hf,
             const std::function<Rgba(float, float, float)>& col, float strength) {
  Image img(size, size);
  auto h = [&](int x, int y) {
    // Adding size before the second % brings -1 to size - 1, so edge pixels use the opposite edge
    // as neighbour.
    x = (x % size + size) % size;
    y = (y % size + size) % size;
    return hf[y * size + x];
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = h(x + 1, y) - h(x - 1, y);
      const float dy = h(x, y + 1) - h(x, y - 1);
      // Light from the upper left: slopes facing it brighten.
      const float light = 1.0f - (dx + dy) * strength * static_cast<float>(size) / 256.0f;
      Rgba c = col((x + 0.5f) / size, (y + 0.5f) / size, h(x, y));
      const float l = std::max(0.35f, std::min(1.5f, light));
      img.at(x, y) = {clamp01(c.r * l), clamp01(c.g * l), clamp01(c.b * l), c.a};
    }
  return img;
}

void addGrain(Image& img, float amount, uint32_t seed) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const float n = (latticeHash(x, y, seed) - 0.5f) * 2.0f * amount;
      Rgba& c = img.at(x, y);
      c.r = clamp01(c.r + n);
      c.g = clamp01(c.g + n);
      c.b = clamp01(c.b + n);
    }
}

void modulate(Image& img, const std::function<float(float, float)>& f) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const float k = f((x + 0.5f) / img.width(), (y + 0.5f) / img.height());
      Rgba& c = img.at(x, y);
      c = {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a};
    }
}

float wrapDelta(float a, float b) {
  // For 0.98 and 0.06 the plain difference is 0.92, and the way round the seam, 0.08, wins.
  float d = std::fabs(a - b);
  d -= std::floor(d);
  return std::min(d, 1.0f - d);
}

}  // namespace tools::tex
