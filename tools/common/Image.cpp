/*
 * Colour arithmetic and the pixel operations behind the generators' pictures. Pixels lie row by
 * row in one vector, with colours that are not multiplied by their alpha; blend and downsampled
 * weight by alpha while they work and divide it out before storing. blend and paste drop what
 * falls outside the picture, wrapped folds a coordinate back into it, and at does no bounds check
 * of its own.
 */
#include "tools/common/Image.h"

#include <stdexcept>

namespace tools {

Rgba hex(uint32_t c, float a) {
  return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, a};
}

Rgba mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

Rgba scale(const Rgba& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

float smoothstep(float e0, float e1, float x) {
  // e0 and e1 must differ. With e0 above e1 the curve falls instead: (1, 0, 0.25) gives t = 0.75
  // and a result of about 0.84.
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

Image::Image(int width, int height, Rgba fill)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * height, fill) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("image size must be positive");
}

const Rgba& Image::wrapped(int x, int y) const {
  x %= m_Width;
  y %= m_Height;
  // The remainder keeps the sign of x: at width 8, -3 stays -3 and becomes 5 here.
  if (x < 0) x += m_Width;
  if (y < 0) y += m_Height;
  return m_Pixels[index(x, y)];
}

void Image::blend(int x, int y, const Rgba& c, float coverage) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  Rgba& d = at(x, y);
  const float sa = clamp01(c.a * coverage);
  if (sa <= 0.0f) return;
  const float oa = sa + d.a * (1.0f - sa);
  if (oa <= 0.0f) {
    d = {0, 0, 0, 0};
    return;
  }
  d.r = (c.r * sa + d.r * d.a * (1.0f - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1.0f - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1.0f - sa)) / oa;
  d.a = oa;
}

void Image::paste(const Image& src, int x0, int y0) {
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const int tx = x0 + x, ty = y0 + y;
      if (tx >= 0 && ty >= 0 && tx < m_Width && ty < m_Height) at(tx, ty) = src.at(x, y);
    }
}

Image Image::downsampled(int factor) const {
  // Leftover pixels are not read: width 10 with factor 4 gives 2 columns and ignores the last two.
  Image out(m_Width / factor, m_Height / factor);
  const float n = static_cast<float>(factor * factor);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      // Colours are averaged weighted by alpha, so transparent pixels do not
      // darken the edges of shapes.
      Rgba sum{0, 0, 0, 0};
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) {
          const Rgba& p = at(x * factor + i, y * factor + j);
          sum.r += p.r * p.a;
          sum.g += p.g * p.a;
          sum.b += p.b * p.a;
          sum.a += p.a;
        }
      Rgba& o = out.at(x, y);
      if (sum.a > 0.0f) o = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n};
      else o = {0, 0, 0, 0};
    }
  return out;
}

}  // namespace tools
