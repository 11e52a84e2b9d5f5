#pragma once
// A floating-point RGBA picture that the texture, icon, font and widget-skin
// generators paint into before it is written as PNG, JPEG or BMP.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }
// 0xRRGGBB
Rgba hex(uint32_t rrggbb, float a = 1.0f);
Rgba mix(const Rgba& x, const Rgba& y, float t);
Rgba scale(const Rgba& c, float f);  // colour times f, alpha kept
inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float smoothstep(float e0, float e1, float x);

class Image {
 public:
  Image(int width, int height, Rgba fill = {0, 0, 0, 1});
  int width() const { return m_Width; }
  int height() const { return m_Height; }
  Rgba& at(int x, int y) { return m_Pixels[index(x, y)]; }
  const Rgba& at(int x, int y) const { return m_Pixels[index(x, y)]; }
  // Coordinates wrap around, so that filters of tileable pictures stay seamless.
  const Rgba& wrapped(int x, int y) const;
  // "Over" compositing of one pixel; coverage scales the source alpha.
  void blend(int x, int y, const Rgba& c, float coverage = 1.0f);
  // Copies another picture in at (x, y), replacing pixels.
  void paste(const Image& src, int x, int y);
  // Sets every pixel from f(u, v) with u, v in [0, 1).
  template <typename F>
  void fill(F f) {
    for (int y = 0; y < m_Height; ++y)
      for (int x = 0; x < m_Width; ++x)
        at(x, y) = f((x + 0.5f) / m_Width, (y + 0.5f) / m_Height);
  }
  // Scales down by an integer factor (box filter); used for anti-aliasing.
  Image downsampled(int factor) const;

 private:
  int index(int x, int y) const { return y * m_Width + x; }
  int m_Width;
  int m_Height;
  std::vector<Rgba> m_Pixels;
};

}  // namespace tools
