#pragma once
// Anti-aliased 2-D shapes for icons, the widget skin and sprites. A shape is
// a signed distance in pixels (negative inside); painting blends a colour with
// the coverage of each pixel.

#include <cmath>
#include <utility>
#include <vector>

#include "tools/common/Image.h"

namespace tools {

struct Vec2 {
  float x = 0, y = 0;
};

float sdCircle(float px, float py, float cx, float cy, float r);
float sdEllipse(float px, float py, float cx, float cy, float rx, float ry);
// Box centred at (cx, cy) with half sizes hx, hy and corner radius r.
float sdRoundBox(float px, float py, float cx, float cy, float hx, float hy, float r);
// Capsule: a segment from a to b with radius r.
float sdCapsule(float px, float py, Vec2 a, Vec2 b, float r);
float sdPolygon(float px, float py, const std::vector<Vec2>& pts);

// The same shapes with their place and size bound, in the form paint takes:
// paint(img, roundBox(64, 56, 40, 11, 5), colour).
inline auto circle(float cx, float cy, float r) {
  return [=](float px, float py) { return sdCircle(px, py, cx, cy, r); };
}
inline auto ellipse(float cx, float cy, float rx, float ry) {
  return [=](float px, float py) { return sdEllipse(px, py, cx, cy, rx, ry); };
}
inline auto roundBox(float cx, float cy, float hx, float hy, float r) {
  return [=](float px, float py) { return sdRoundBox(px, py, cx, cy, hx, hy, r); };
}
inline auto capsule(Vec2 a, Vec2 b, float r) {
  return [=](float px, float py) { return sdCapsule(px, py, a, b, r); };
}
// The corners are kept once instead of being built again for every pixel.
inline auto polygon(std::vector<Vec2> corners) {
  return [corners = std::move(corners)](float px, float py) { return sdPolygon(px, py, corners); };
}

// Paints over the whole image (or the box x0..x1, y0..y1 when given): for each
// pixel centre p, d = sdf(p) and the colour col(p) is blended with coverage
// clamp(0.5 - d). Blocks of pixels whose centre lies well outside the shape
// are skipped, which assumes sdf changes by about one per pixel at most.
template <typename Sdf, typename Col>
void paint(Image& img, Sdf sdf, Col col, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = img.width();
  if (y1 < 0) y1 = img.height();
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(img.width(), x1);
  y1 = std::min(img.height(), y1);
  constexpr int kBlock = 8;
  for (int by = y0; by < y1; by += kBlock)
    for (int bx = x0; bx < x1; bx += kBlock) {
      const float cx = bx + kBlock * 0.5f, cy = by + kBlock * 0.5f;
      if (sdf(cx, cy) > kBlock * 1.5f + 2.0f) continue;
      for (int y = by; y < std::min(y1, by + kBlock); ++y)
        for (int x = bx; x < std::min(x1, bx + kBlock); ++x) {
          const float px = x + 0.5f, py = y + 0.5f;
          const float cov = clamp01(0.5f - sdf(px, py));
          if (cov > 0.0f) img.blend(x, y, col(px, py), cov);
        }
    }
}

// Paints a flat colour.
template <typename Sdf>
void paintFlat(Image& img, Sdf sdf, Rgba c) {
  paint(img, sdf, [c](float, float) { return c; });
}

}  // namespace tools
