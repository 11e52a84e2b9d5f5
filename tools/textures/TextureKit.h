#pragma once
// Building blocks shared by the texture recipes: colour ramps and a relief
// shader that lights a height field, so that stone, bark and bricks look
// carved rather than flat. All of it keeps textures tileable.

#include <functional>
#include <initializer_list>
#include <vector>

#include "tools/common/Image.h"
#include "tools/common/Noise.h"
#include "tools/common/Paint.h"

namespace tools::tex {

inline constexpr float kPi = 3.14159265f;

struct Stop {
  float t;
  Rgba c;
};
// Piecewise-linear colour ramp over stops sorted by t.
Rgba ramp(std::initializer_list<Stop> stops, float t);

// Height field sampled on a size x size grid from h(u, v).
std::vector<float> heightField(int size, const std::function<float(float, float)>& h);

// Paints col(u, v, height) and lights it from the upper left by the slope of
// the (wrapped) height field; strength scales the relief.
Image relief(int size, const std::vector<float>& heights,
             const std::function<Rgba(float, float, float)>& col, float strength);

// Adds fine grain (film-like) so large areas do not look plastic.
void addGrain(Image& img, float amount, uint32_t seed);

// Multiplies colours by f(u, v).
void modulate(Image& img, const std::function<float(float, float)>& f);

// The seam-free distance of a to b on a circle of circumference 1.
float wrapDelta(float a, float b);

}  // namespace tools::tex
