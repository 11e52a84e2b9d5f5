/*
 * Paints the icons from simple shapes and hands them out as a table from icon name to drawing
 * function. Nearly every drawing starts with the shared glass tile, usually lays a soft shadow,
 * then adds shapes from back to front, so the order of the calls decides what covers what. Each
 * shape is a distance function, negative inside, paired with a function giving the colour at a
 * pixel. Noise and random marks use fixed seeds, so a call repeats the same picture, and the
 * drawings share no changing state. Positions are plain pixels round a centre of 64, which suits a
 * 128-pixel tile.
 */
#include "tools/textures/Icons.h"

#include <cmath>

#include "game/assets/AssetNames.h"
#include "tools/common/Noise.h"
#include "tools/common/Paint.h"
#include "tools/textures/Recipes.h"
#include "tools/textures/TextureKit.h"

namespace tools::icons {

namespace a = grelk::assets;
using tex::ramp;
using tex::kPi;

namespace {

// A float copy, so that fractions such as S / 2 do not divide as integers. Only the tile scales
// with it; the drawings use fixed pixel positions.
constexpr float S = static_cast<float>(kIconSize);
// A rotated ellipse.
float sdRotEllipse(float px, float py, float cx, float cy, float rx, float ry, float ang) {
  // Turns the point back into the ellipse's own axes instead of turning the ellipse. Since y grows
  // downward, a positive angle looks clockwise on screen.
  const float c = std::cos(ang), s = std::sin(ang);
  const float x = (px - cx) * c + (py - cy) * s, y = -(px - cx) * s + (py - cy) * c;
  return sdEllipse(x, y, 0, 0, rx, ry);
}

// A rotated ellipse with its place, size and turn bound, as paint takes it.
auto rotEllipse(float cx, float cy, float rx, float ry, float ang) {
  // Captures by value, so the returned function stays valid after this call ends.
  return [=](float px, float py) { return sdRotEllipse(px, py, cx, cy, rx, ry, ang); };
}

// The shared tile: deep teal glass with a light rim and a gloss on top.
Image tile() {
  // This colour survives only outside the rounded box, in the corners and the narrow margin.
  Image img(kIconSize, kIconSize, hex(0x0e1d24));
  paint(img, roundBox(S / 2, S / 2, S / 2 - 3, S / 2 - 3, 14),
        [](float px, float py) {
          // The bright spot sits a little above the middle, at 0.42 of the height, as if lit from
          // above.
          const float r = std::hypot(px - S * 0.5f, py - S * 0.42f) / (S * 0.7f);
          return mix(hex(0x2f6473), hex(0x142d37), clamp01(r));
        });
  paint(img, [](float px, float py) {
    const float d = sdRoundBox(px, py, S / 2, S / 2, S / 2 - 3, S / 2 - 3, 14);
    // Folding the distance about -1 keeps only the strip from -2 to 0, a rim two pixels wide that
    // lies wholly inside the tile edge.
    return std::fabs(d + 1.0f) - 1.0f;
  }, [](float, float) { return Rgba{0.55f, 0.85f, 0.9f, 0.55f}; });
  // The gloss fades to nothing at 0.36 of the height, exactly where the ellipse ends (0.2 + 0.16),
  // so no lower edge shows. It is part of the tile, so objects painted later lie over it.
  paint(img, ellipse(S / 2, S * 0.2f, S * 0.42f, S * 0.16f),
        [](float, float py) { return Rgba{1, 1, 1, 0.10f * clamp01(1.0f - py / (S * 0.36f))}; });
  return img;
}

// Shading helpers: a lit ball, a vertical gradient, a soft ground shadow.
auto ballShade(float cx, float cy, float r, Rgba c) {
  return [=](float px, float py) {
    // Measures the distance from a highlight shifted up and left by 0.35 of the radius, in units
    // of the radius.
    const float lx = (px - (cx - r * 0.35f)) / r, ly = (py - (cy - r * 0.35f)) / r;
    const float l = 1.25f - 0.6f * std::sqrt(lx * lx + ly * ly);
    // Brightness is 1.25 at the highlight and falls to about 0.35 at the far rim, roughly 1.5
    // radii away. The floor matters when the shape being painted reaches beyond the ball.
    Rgba o = scale(c, std::max(0.35f, l));
    // The highlight can push channels above 1, so they are clamped. Alpha is taken from the
    // original colour, so shading cannot change it.
    o = {clamp01(o.r), clamp01(o.g), clamp01(o.b), c.a};
    return o;
  };
}

auto vShade(float y0, float y1, Rgba top, Rgba bottom) {
  // y0 and y1 must differ, as their difference is the divisor. Above y0 and below y1 the end
  // colours simply continue.
  return [=](float, float py) { return mix(top, bottom, clamp01((py - y0) / (y1 - y0))); };
}

void shadow(Image& img, float cx, float cy, float rx, float ry) {
  // Grows the ellipse by 3 pixels so that the fade has room beyond its nominal edge.
  paint(img, [=](float px, float py) { return sdEllipse(px, py, cx, cy, rx, ry) - 3.0f; },
        [=](float px, float py) {
          const float d = std::hypot((px - cx) / rx, (py - cy) / ry);
          // The centre is 0.35 dark, the nominal edge 0.07, and it reaches zero at 1.2 radii. Call
          // it before painting the object, or the shadow lies on top.
          return Rgba{0, 0, 0, 0.35f * clamp01(1.2f - d)};
        });
}

void ball(Image& img, float cx, float cy, float r, Rgba c) {
  paint(img, circle(cx, cy, r), ballShade(cx, cy, r, c));
}

void outline(Image& img, std::function<float(float, float)> sdf, Rgba c, float width = 2.0f) {
  // Half the width falls on each side of the shape's edge, so a stroke 1.5 wide reaches 0.75
  // pixels outward.
  paint(img, [=](float px, float py) { return std::fabs(sdf(px, py)) - width * 0.5f; },
        [c](float, float) { return c; });
}

// A banana: the difference of two circles, tapered at the tips.
void banana(Image& img, float cx, float cy, float size, Rgba body, Rgba tips, float turn = 0.0f) {
  const float c = std::cos(turn), s = std::sin(turn);
  // Maps a picture point into the banana's unturned frame. Both the shape and the shading use it,
  // so they turn together.
  auto local = [=](float px, float py, float& x, float& y) {
    x = (px - cx) * c + (py - cy) * s;
    y = -(px - cx) * s + (py - cy) * c;
  };
  auto sdf = [=](float px, float py) {
    float x, y;
    local(px, py, x, y);
    // Both circles are centred above the banana, the inner one higher. On the middle line the
    // outer ends at 0.45 size and the inner at 0.17, so a banana of size 44 is about 12 pixels
    // thick there. The circles meet near x = +-size, which gives the pointed, upturned ends.
    const float outer = sdCircle(x, y, 0, -size * 0.55f, size);
    const float inner = sdCircle(x, y, 0, -size * 0.85f, size * 1.02f);
    return std::max(std::max(outer, -inner), y - size * 0.6f);
  };
  paint(img, sdf, [=](float px, float py) {
    float x, y;
    local(px, py, x, y);
    // The tip colour starts at 0.6 of the size from the middle and is full at 0.9: from 26 to 40
    // pixels for size 44.
    const float tip = smoothstep(size * 0.6f, size * 0.9f, std::fabs(x));
    const float lit = 1.15f - 0.35f * clamp01((y + size * 0.1f) / (size * 0.5f));
    return scale(mix(body, tips, tip), lit);
  });
  // Reuses the same shape function so that the line follows the edge exactly, and comes last so
  // the body does not cover its inner half.
  outline(img, sdf, Rgba{0.35f, 0.25f, 0.05f, 0.6f}, 1.5f);
}

Image drawBanana(bool rotten) {
  Image img = tile();
  shadow(img, 64, 96, 40, 8);
  const Rgba body = rotten ? hex(0x8a6a32) : hex(0xf5d23a);
  const Rgba tips = rotten ? hex(0x1c140c) : hex(0x6b5a1e);
  banana(img, 64, 64, 44, body, tips, -0.2f);
  if (rotten) {
    // A fixed seed gives the same spots every time. The draws are used in the order x, y, radius,
    // so an extra draw would move all later spots.
    Rng rng(901);
    for (int i = 0; i < 14; ++i) {
      const float x = rng.range(34, 94), y = rng.range(56, 78), r = rng.range(2, 5);
      paintFlat(img, circle(x, y, r), hex(0x20160c, 0.8f));
    }
    for (int i = 0; i < 2; ++i) {  // flies
      // The two flies land at 40, 30 and 86, 36.
      const float x = 40 + i * 46.0f, y = 30 + i * 6.0f;
      paintFlat(img, circle(x, y, 3), hex(0x111111));
      paintFlat(img, ellipse(x - 3, y - 4, 3, 2), Rgba{0.9f, 0.9f, 1.0f, 0.6f});
    }
  }
  return img;
}

Image drawBananaBunch() {
  Image img = tile();
  shadow(img, 64, 100, 42, 8);
  // Back to front, each turned further clockwise and slightly darker, so the bunch fans out.
  banana(img, 58, 66, 38, hex(0xf5d23a), hex(0x6b5a1e), -0.5f);
  banana(img, 66, 62, 38, hex(0xf0c92e), hex(0x6b5a1e), -0.1f);
  banana(img, 72, 66, 36, hex(0xe8c02a), hex(0x6b5a1e), 0.35f);
  return img;
}

Image drawFruit() {
  Image img = tile();
  shadow(img, 64, 100, 30, 7);
  ball(img, 64, 70, 30, hex(0xd8342c));
  paintFlat(img, capsule({64, 42}, {68, 30}, 2.5f), hex(0x5b3a1e));
  // The gradient from 26 to 42 matches the height of the tilted leaf, so both end colours are
  // actually reached.
  paint(img, rotEllipse(80, 34, 13, 6, -0.5f),
        vShade(26, 42, hex(0x7fd04a), hex(0x3a8a2a)));
  return img;
}

void frond(Image& img, float x0, float y0, float ang, float len, Rgba c) {
  const float ex = x0 + std::cos(ang) * len, ey = y0 + std::sin(ang) * len;
  // The ellipse is placed by its centre, so the midpoint and half the length make it reach from
  // the stem to the tip.
  const float mx = (x0 + ex) / 2, my = (y0 + ey) / 2;
  paint(img, rotEllipse(mx, my, len / 2, len / 7, ang),
        [=](float px, float py) {
          // Zero at the stem and one at the tip, where the colour has dropped to 60 percent.
          const float t = std::hypot(px - x0, py - y0) / len;
          return mix(c, scale(c, 0.6f), t);
        });
  paintFlat(img, capsule({x0, y0}, {ex, ey}, 0.8f),
            Rgba{0.85f, 0.95f, 0.6f, 0.7f});
}

Image drawPalmSapling() {
  Image img = tile();
  shadow(img, 64, 104, 28, 6);
  paint(img, ellipse(64, 102, 26, 8), vShade(94, 110, hex(0x7a5535), hex(0x4a311d)));
  paintFlat(img, capsule({64, 100}, {62, 62}, 4.0f), hex(0x8a6a48));
  // Up is -pi/2 because y grows downward. The five fronds lean by -1.1, -0.55, 0, 0.55 and 1.1
  // radians, a symmetric crown.
  for (int i = 0; i < 5; ++i) frond(img, 62, 60, -kPi / 2 + (i - 2) * 0.55f, 34, hex(0x5fb33a));
  return img;
}

Image drawDirtBomb() {
  Image img = tile();
  shadow(img, 64, 102, 32, 7);
  paint(img, circle(64, 70, 32), [](float px, float py) {
    const float swirl = 0.5f + 0.5f * std::sin((px * 0.12f + py * 0.08f + fbm(px / 128, py / 128, 3, 3, 911) * 6.0f));
    // Builds a ball shader for this one pixel with the swirled colour and calls it at once, so the
    // pattern takes the same lighting as a plain ball.
    return ballShade(64, 70, 32, mix(hex(0x3b2112), hex(0x7a4a28), swirl))(px, py);
  });
  paintFlat(img, roundBox(64, 38, 8, 5, 2), hex(0x444a52));
  paintFlat(img, capsule({64, 34}, {76, 18}, 2.0f), hex(0xc9b48a));
  ball(img, 78, 16, 5, hex(0xffc94a));
  return img;
}


// An L-profile beam seen in three-quarter view.
Image drawBeam(float length, bool flat) {
  // `length` is the horizontal run of the beam. The rise is always 18 pixels, so shorter beams
  // look steeper.
  Image img = tile();
  shadow(img, 64, 100, 46, 7);
  const float half = length / 2;
  // Height of the front face; a flat plank has half that of an L beam.
  const float thick = flat ? 6.0f : 12.0f;
  // Top face, front face, and (for the L) the upright flange.
  auto top = polygon({{64 - half, 78}, {64 + half, 60}, {64 + half + 14, 68}, {64 - half + 14, 86}});
  paint(img, top, vShade(60, 86, hex(0xd5dde5), hex(0x9aa5b0)));
  // Its upper edge repeats the lower edge of the top face, so moving one means moving the other,
  // or a gap opens between them.
  auto front = polygon({{64 - half + 14, 86}, {64 + half + 14, 68}, {64 + half + 14, 68 + thick}, {64 - half + 14, 86 + thick}});
  paint(img, front, vShade(68, 96, hex(0x7b8793), hex(0x57626d)));
  if (!flat) {
    // Stands 24 pixels high on the back edge of the top face, and shares that edge's two corners.
    auto flange = polygon({{64 - half, 78}, {64 + half, 60}, {64 + half, 36}, {64 - half, 54}});
    paint(img, flange, vShade(36, 78, hex(0xb9c3cd), hex(0x7f8a96)));
    outline(img, flange, Rgba{0.15f, 0.18f, 0.22f, 0.6f}, 1.2f);
  }
  outline(img, top, Rgba{0.15f, 0.18f, 0.22f, 0.6f}, 1.2f);
  // Bolt holes.
  for (int i = 0; i < 3; ++i) {
    const float t = (i + 0.5f) / 3.0f;
    // Spaces three holes along the slope of the top face. For length 76 they land at x = 46, 70
    // and 94 with y = 77, 71 and 65.
    const float x = 64 - half + 8 + t * (length - 4), y = 80 - t * 18;
    paintFlat(img, ellipse(x, y, 3.5f, 2.2f), hex(0x39424c));
  }
  return img;
}

Image drawCylinder() {
  Image img = tile();
  shadow(img, 64, 100, 30, 7);
  paint(img, roundBox(64, 66, 24, 30, 2), [](float px, float) {
    // Goes from 0 to 1 across the body, from x = 40 to 88. The highlight peaks at 0.35, about x =
    // 57, and is gone 0.45 of the width away, which reads as a round surface.
    const float t = (px - 40) / 48.0f;
    return mix(hex(0x6d7783), hex(0xdfe6ee), clamp01(1.0f - std::fabs(t - 0.35f) * 2.2f));
  });
  paint(img, ellipse(64, 96, 24, 7), [](float px, float) {
    // Must match the shading of the body above, or a seam shows where the rounded foot begins.
    const float t = (px - 40) / 48.0f;
    return mix(hex(0x6d7783), hex(0xdfe6ee), clamp01(1.0f - std::fabs(t - 0.35f) * 2.2f));
  });
  // Painted after the body to hide its straight upper edge.
  paint(img, ellipse(64, 36, 24, 7), vShade(29, 43, hex(0xeef3f8), hex(0xa9b3be)));
  outline(img, ellipse(64, 36, 24, 7), Rgba{0.2f, 0.23f, 0.28f, 0.6f}, 1.2f);
  return img;
}

Image drawStick() {
  Image img = tile();
  shadow(img, 64, 100, 40, 6);
  paint(img, capsule({30, 98}, {96, 26}, 5.5f),
        [](float px, float py) {
          // The stripes follow lines of equal px + py, which rise to the right nearly along the
          // stick, so the grain runs lengthwise.
          const float g = 0.5f + 0.5f * std::sin((px + py) * 0.9f);
          return mix(hex(0x7a4f2a), hex(0xa8774a), g * 0.6f);
        });
  paintFlat(img, capsule({70, 55}, {80, 48}, 2.5f), hex(0x7a4f2a));
  paint(img, rotEllipse(86, 44, 7, 3.5f, -0.6f), vShade(40, 48, hex(0x7fd04a), hex(0x3a8a2a)));
  return img;
}

Image drawBridge() {
  Image img = tile();
  shadow(img, 64, 104, 50, 6);
  // Made once before the loop, as every plank samples the same picture. It must stay 128 pixels
  // wide for the & 127 wrap below.
  const Image wood = tex::woodGrain(128, 921, hex(0xb98a55), hex(0x7a5230));
  for (int i = 0; i < 7; ++i) {
    const float x = 22 + i * 14.0f;
    // A half sine lifts the deck into an arch: the end planks stay at 78 and the middle one, i =
    // 3, rises to 62.
    const float y = 78 - 16.0f * std::sin((i / 6.0f) * kPi);
    // Multiplying py by 3 squeezes the grain vertically. The mask wraps the index, so sampling
    // stays within the 128-pixel picture.
    paint(img, roundBox(x, y, 6, 12, 2),
          [&](float px, float py) { return wood.at(static_cast<int>(px) & 127, static_cast<int>(py * 3) & 127); });
  }
  // Two ropes, set 8.4 pixels apart by the factor 0.3, which suggests a near and a far side.
  for (float off : {-14.0f, 14.0f}) {
    for (int i = 0; i < 24; ++i) {
      const float t0 = i / 24.0f, t1 = (i + 1) / 24.0f;
      // Follows the same arch as the planks, 18 pixels higher. Each piece begins where the last
      // one ended, and the round capsule ends hide the joints.
      const Vec2 p0{16 + t0 * 96, 78 + off * 0.3f - 16.0f * std::sin(t0 * kPi) - 18};
      const Vec2 p1{16 + t1 * 96, 78 + off * 0.3f - 16.0f * std::sin(t1 * kPi) - 18};
      paintFlat(img, capsule(p0, p1, 1.5f), hex(0xd8c7a0));
    }
  }
  // The posts stand at the rope ends, x = 16 and 112, and are painted last to cover them.
  for (float x : {16.0f, 112.0f})
    paintFlat(img, roundBox(x, 70, 4, 16, 2), hex(0xc0392b));
  return img;
}

Image drawSeed() {
  Image img = tile();
  shadow(img, 64, 98, 24, 6);
  // The ball shader is centred on the seed with its longer radius, so the highlight still falls to
  // the upper left.
  paint(img, rotEllipse(64, 78, 20, 14, 0.3f), ballShade(64, 78, 20, hex(0x9a7a3a)));
  paintFlat(img, capsule({62, 66}, {58, 40}, 2.5f), hex(0x5ba83a));
  paint(img, rotEllipse(48, 38, 11, 5, 0.5f), vShade(32, 44, hex(0x8fdc5a), hex(0x3f8f2a)));
  paint(img, rotEllipse(68, 34, 11, 5, -0.6f), vShade(28, 40, hex(0x8fdc5a), hex(0x3f8f2a)));
  return img;
}

void sugarCube(Image& img, float cx, float cy, float s) {
  const float h = s * 0.5f;
  // The three faces meet at cx, cy and reuse each other's corners, so no gaps appear. The top is
  // lightest and the right side darkest.
  auto topF = polygon({{cx - s, cy - h}, {cx, cy - s}, {cx + s, cy - h}, {cx, cy}});
  auto leftF = polygon({{cx - s, cy - h}, {cx, cy}, {cx, cy + s}, {cx - s, cy + h}});
  auto rightF = polygon({{cx, cy}, {cx + s, cy - h}, {cx + s, cy + h}, {cx, cy + s}});
  paintFlat(img, topF, hex(0xfbfbf6));
  paintFlat(img, leftF, hex(0xd9dbd6));
  paintFlat(img, rightF, hex(0xbfc2bd));
  // Seeding from the position gives each cube its own sparkle, yet the same one every time: 46, 76
  // gives 1502 and 82, 76 gives 2618. The position must not be negative, because the sum is cast
  // to an unsigned type.
  Rng rng(static_cast<uint64_t>(cx * 31 + cy));
  for (int i = 0; i < 30; ++i) {  // sparkling crystals
    const float x = cx + rng.range(-s, s) * 0.9f, y = cy + rng.range(-s, s) * 0.8f;
    paintFlat(img, circle(x, y, 0.8f), Rgba{1, 1, 1, 0.7f});
  }
}

Image drawSugar() {
  Image img = tile();
  shadow(img, 64, 100, 42, 7);
  sugarCube(img, 46, 76, 18);
  sugarCube(img, 82, 76, 18);
  // The upper cube comes last, since it overlaps the tops of the two below.
  sugarCube(img, 64, 50, 18);
  return img;
}

Image drawBananaSplit() {
  Image img = tile();
  shadow(img, 64, 104, 44, 7);
  ball(img, 46, 58, 15, hex(0xf3e6c8));
  ball(img, 64, 52, 16, hex(0x6b3a1e));
  ball(img, 82, 58, 15, hex(0xf2a2b8));
  // Painted over the lower part of the scoops, so they seem to sit behind the fruit.
  banana(img, 64, 70, 40, hex(0xf5d23a), hex(0xc9a82a), 0.0f);
  paint(img, [](float px, float py) {
    // The larger of the two distances keeps only what lies in both: the ellipse and everything
    // below y = 72. That leaves a bowl with a flat rim, covering the underside of the banana.
    return std::max(sdEllipse(px, py, 64, 78, 50, 24), 72 - py);
  }, vShade(72, 102, hex(0x9fd7f0), hex(0x3f7ea6)));
  ball(img, 64, 38, 5, hex(0xd11f2e));
  return img;
}

Image drawBarrel() {
  Image img = tile();
  shadow(img, 64, 104, 32, 7);
  paint(img, roundBox(64, 68, 28, 34, 6), [](float px, float py) {
    const float t = (px - 36) / 56.0f;
    // Same rounded look as the cylinder, with the light strip at 35 percent of the width.
    Rgba c = mix(hex(0x17545a), hex(0x3cb5ae), clamp01(1.0f - std::fabs(t - 0.35f) * 2.0f));
    // Diagonal warning stripes, 6 pixels of each colour, replace the shading between y = 52 and
    // 60. At 40, 55 the sum 95 leaves 11 after dividing by 12, so the pixel is dark.
    if (py > 52 && py < 60) c = (std::fmod(px + py, 12.0f) < 6.0f) ? hex(0xe8b923) : hex(0x1b1b1b);
    return c;
  });
  // The hoops are one pixel wider than the barrel on each side, so they stand out from its
  // outline.
  for (float y : {40.0f, 68.0f, 96.0f})
    paintFlat(img, roundBox(64, y, 29, 2.5f, 1), hex(0x2a3036));
  paint(img, ellipse(64, 35, 27, 6), vShade(29, 41, hex(0x2a3036), hex(0x8fe03a)));
  // Starts at the height of the green lid and runs down the front, so it reads as an overflow and
  // has to follow the lid.
  paintFlat(img, capsule({50, 36}, {50, 50}, 3), hex(0x8fe03a));
  return img;
}

Image drawGun() {
  Image img = tile();
  shadow(img, 64, 102, 44, 6);
  // Body first, then the muzzle, grip and round load that overlap it, and the light stripe on top
  // of all.
  paint(img, roundBox(60, 56, 40, 11, 5), vShade(45, 67, hex(0x7c8794), hex(0x39414b)));
  paint(img, roundBox(100, 56, 6, 14, 3), vShade(42, 70, hex(0x5b6570), hex(0x2b3138)));
  paint(img, polygon({{34, 62}, {50, 62}, {44, 94}, {28, 94}}), vShade(62, 94, hex(0x6d4a2d), hex(0x3f2a18)));
  ball(img, 66, 40, 9, hex(0xf2c230));
  paintFlat(img, roundBox(60, 56, 30, 2, 1), hex(0x2fb5c8, 0.8f));
  return img;
}

Image drawEye() {
  Image img = tile();
  shadow(img, 64, 102, 30, 6);
  ball(img, 64, 64, 34, hex(0xf3f1ea));
  paint(img, circle(70, 60, 18), [](float px, float py) {
    const float r = std::hypot(px - 70, py - 60) / 18.0f;
    const float ang = std::atan2(py - 60, px - 70);
    // Fourteen rays per turn. A whole number keeps the pattern joined where the angle wraps from
    // pi to -pi.
    const float streak = 0.5f + 0.5f * std::sin(ang * 14.0f);
    // Radius gives up to 0.8 and the rays up to 0.2, so the iris darkens outward and the rays only
    // ripple that change.
    return mix(hex(0x7fe6ff), hex(0x1540b8), clamp01(r * 0.8f + 0.2f * streak));
  });
  paintFlat(img, circle(70, 60, 8), hex(0x05070c));
  // The glint overlaps the pupil's upper left edge, so it has to follow the pupil.
  paintFlat(img, circle(65, 55, 3.5f), Rgba{1, 1, 1, 0.9f});
  return img;
}

Image drawAxe() {
  Image img = tile();
  shadow(img, 64, 102, 38, 6);
  paint(img, capsule({40, 100}, {80, 28}, 4.5f), [](float px, float py) {
    // The bands follow lines of equal px - py, which cross this handle instead of running along
    // it.
    return mix(hex(0x8a5a30), hex(0xb9854f), 0.5f + 0.5f * std::sin((px - py) * 0.6f));
  });
  auto blade = polygon({{70, 24}, {98, 16}, {106, 46}, {82, 44}});
  paint(img, blade, [](float px, float) { return mix(hex(0x5f6a76), hex(0xe9eef2), clamp01((px - 70) / 36.0f)); });
  outline(img, blade, Rgba{0.15f, 0.17f, 0.2f, 0.7f}, 1.2f);
  paintFlat(img, roundBox(76, 33, 7, 9, 2), hex(0x2a2f35));
  return img;
}

Image drawPickaxe() {
  Image img = tile();
  shadow(img, 64, 102, 38, 6);
  paint(img, capsule({44, 102}, {70, 34}, 4.5f), [](float px, float py) {
    return mix(hex(0x8a5a30), hex(0xb9854f), 0.5f + 0.5f * std::sin((px - py) * 0.6f));
  });
  auto head = [](float px, float py) {
    // A ring of radius 52 round a point on the handle, 12 pixels thick. The next line keeps only
    // the part above y = 44, an arc from about x = 23 to 117.
    const float arc = std::fabs(sdCircle(px, py, 70, 78, 52)) - 6.0f;
    return std::max(arc, py - 44.0f);
  };
  paint(img, head, vShade(24, 44, hex(0xe0e6ec), hex(0x6a7580)));
  outline(img, head, Rgba{0.15f, 0.17f, 0.2f, 0.7f}, 1.2f);
  return img;
}

void chestBody(Image& img, float cx, float cy, float w, float h, Rgba wood) {
  // The gradient spans the full box height, so the shading fits whatever size is passed.
  paint(img, roundBox(cx, cy, w, h, 4), vShade(cy - h, cy + h, scale(wood, 1.2f), scale(wood, 0.7f)));
  // The straps sit 6 pixels in from each side, so w should stay well above 6 or they would cross.
  for (float x : {cx - w + 6, cx + w - 6})
    paintFlat(img, roundBox(x, cy, 3, h, 1), hex(0x3a4048));
}

Image drawBombGather() {
  Image img = tile();
  shadow(img, 64, 104, 44, 7);
  chestBody(img, 64, 78, 40, 20, hex(0x6f7b88));
  // Loaded after the chest, so the three balls overlap its upper edge; the two outer ones come
  // before the one on top.
  ball(img, 48, 52, 12, hex(0x4a2a16));
  ball(img, 72, 50, 12, hex(0x5a3318));
  ball(img, 60, 40, 11, hex(0x4a2a16));
  paintFlat(img, roundBox(64, 78, 8, 6, 2), hex(0xf2c230));
  return img;
}

Image drawRefinery() {
  Image img = tile();
  shadow(img, 64, 106, 48, 6);
  paint(img, roundBox(44, 62, 12, 40, 3), vShade(22, 102, hex(0xc9ced4), hex(0x6c7580)));
  paintFlat(img, roundBox(44, 26, 15, 3, 1), hex(0xc0392b));
  paint(img, roundBox(84, 80, 24, 20, 12), ballShade(84, 80, 24, hex(0x2b9aa0)));
  paintFlat(img, capsule({56, 70}, {64, 70}, 3), hex(0x3a4048));
  // The puffs are translucent, and the higher one is fainter, so the smoke seems to thin as it
  // rises.
  paint(img, circle(44, 14, 6), [](float, float) { return Rgba{0.8f, 0.8f, 0.8f, 0.5f}; });
  paint(img, circle(52, 8, 5), [](float, float) { return Rgba{0.8f, 0.8f, 0.8f, 0.35f}; });
  return img;
}

Image drawPortal() {
  Image img = tile();
  paint(img, ellipse(64, 96, 40, 11), vShade(85, 107, hex(0x5d616c), hex(0x2e3138)));
  // Folding the ellipse distance turns it into a ring about 10 pixels thick, centred on the
  // ellipse's edge.
  paint(img, [](float px, float py) { return std::fabs(sdEllipse(px, py, 64, 60, 30, 40)) - 5.0f; }, [](float px, float py) {
    return mix(hex(0xeaffff), hex(0x2a6fe0), clamp01(std::hypot(px - 64, py - 60) / 45.0f));
  });
  paint(img, ellipse(64, 60, 25, 35), [](float px, float py) {
    const float r = std::hypot((px - 64) / 25.0f, (py - 60) / 35.0f);
    Rgba c = mix(hex(0xb06cff), hex(0x4fd8ff), r);
    // The film is half clear at the centre and 0.9 opaque at its rim, so the tile glows through
    // the middle.
    c.a = 0.5f + 0.4f * r;
    return c;
  });
  return img;
}

Image drawCrate() {
  Image img = tile();
  shadow(img, 64, 104, 42, 7);
  // A placeholder of the same size, replaced inside the block. The recipe table is dropped as soon
  // as that block ends; only the crate picture is kept.
  Image face(512, 512);
  {
    tex::RecipeMap m;
    tex::addBuiltRecipes(m);
    face = m[a::textureCrate1]();
  }
  paint(img, roundBox(64, 66, 38, 38, 3), [&](float px, float py) {
    // Stretches the 76-pixel box, from 26 to 102, over the 512-pixel face: px = 26 reads column 0
    // and px = 64 reads column 255. Softened edge pixels may lie just outside the box, so the
    // index is clamped below.
    const int x = static_cast<int>((px - 26) / 76.0f * 511), y = static_cast<int>((py - 28) / 76.0f * 511);
    return face.at(std::max(0, std::min(511, x)), std::max(0, std::min(511, y)));
  });
  return img;
}

Image drawCannon() {
  Image img = tile();
  shadow(img, 64, 104, 44, 6);
  paint(img, [](float px, float py) {
    const float c = std::cos(-0.45f), s = std::sin(-0.45f);
    const float x = (px - 62) * c - (py - 62) * s, y = (px - 62) * s + (py - 62) * c;
    // The half height depends on x, so the barrel tapers from 14.4 at x = -40 to 9.6 at x = 40.
    return sdRoundBox(x, y, 0, 0, 40, 12 - x * 0.06f, 6);
  }, vShade(30, 90, hex(0x8a96a6), hex(0x2e343c)));
  paintFlat(img, circle(98, 40, 7), hex(0x14171b));
  for (float x : {46.0f, 76.0f}) {
    paint(img, circle(x, 88, 13), ballShade(x, 88, 13, hex(0x7a5230)));
    paintFlat(img, circle(x, 88, 4), hex(0x2a2f35));
  }
  return img;
}

// `texture` must be a name that addBuiltRecipes registers, since its entry is called straight
// away. Only that one picture is drawn, but the table is rebuilt for each icon.
Image drawBoard(const std::string& texture) {
  Image img = tile();
  shadow(img, 64, 100, 44, 6);
  tex::RecipeMap m;
  tex::addBuiltRecipes(m);
  const Image board = m[texture]();
  paint(img, polygon({{20, 70}, {76, 40}, {110, 60}, {54, 92}}), [&](float px, float py) {
    // Four texels per icon pixel, so the 128-pixel tile spans the 512-pixel texture once. The mask
    // relies on that texture size.
    return board.at(static_cast<int>(px * 4) & 511, static_cast<int>(py * 4) & 511);
  });
  // The two dark strips reuse the lower corners of the board's face and drop 5 pixels, giving it
  // thickness.
  paintFlat(img, polygon({{20, 70}, {54, 92}, {54, 97}, {20, 75}}), hex(0x3a2a1a));
  paintFlat(img, polygon({{54, 92}, {110, 60}, {110, 65}, {54, 97}}), hex(0x2a1e12));
  return img;
}

Image drawStone(Rgba c, uint32_t seed) {
  Image img = tile();
  shadow(img, 64, 100, 36, 7);
  auto sdf = [seed](float px, float py) {
    const float ang = std::atan2(py - 68, px - 64);
    // Three broad and seven small bulges change the radius by at most 18 percent. Both counts are
    // whole, so the outline closes where atan2 wraps. The seed shifts the broad ones, giving
    // another seed another shape.
    const float wob = 1.0f + 0.12f * std::sin(ang * 3.0f + seed) + 0.06f * std::sin(ang * 7.0f);
    return sdEllipse(px, py, 64, 68, 34 * wob, 26 * wob);
  };
  paint(img, sdf, [c, seed](float px, float py) {
    const float n = fbm(px / 128, py / 128, 4, 4, seed);
    // The noise varies the base colour between 0.8 and 1.2 of its brightness before the ball
    // lighting is applied, so the mottling follows the round form.
    return ballShade(64, 68, 34, scale(c, 0.8f + 0.4f * n))(px, py);
  });
  return img;
}

Image drawStoneMine() {
  Image img = tile();
  shadow(img, 64, 104, 48, 6);
  paint(img, roundBox(64, 70, 44, 34, 6), [](float px, float py) {
    const int row = static_cast<int>(py / 10);
    // Every other row shifts by half of a 16-pixel brick, so the upright joints are staggered.
    const float x = px + (row % 2) * 8;
    // The first 1.5 pixels of each row and of each brick are mortar. It uses the shifted x, so
    // joints and brick tones stay in step.
    const bool mortar = std::fmod(py, 10.0f) < 1.5f || std::fmod(x, 16.0f) < 1.5f;
    // Hashing the brick's column and row, not the pixel, gives one even tone per brick. At 60, 47
    // that is brick 3 of row 4.
    return mortar ? hex(0x4a4a48) : mix(hex(0x7d7f85), hex(0xa2a3a6), latticeHash(static_cast<int>(x / 16), row, 931));
  });
  paintFlat(img, [](float px, float py) { return std::max(sdCircle(px, py, 64, 80, 22), py - 104); }, hex(0x14100c));
  paint(img, roundBox(64, 94, 18, 8, 2), vShade(86, 102, hex(0xa5adb6), hex(0x5d6670)));
  ball(img, 58, 84, 6, hex(0x8d8a86));
  ball(img, 70, 84, 6, hex(0x6f6a66));
  return img;
}

Image drawCatapult() {
  Image img = tile();
  shadow(img, 64, 104, 48, 6);
  const Rgba wood = hex(0x8a5f35);
  paintFlat(img, roundBox(64, 90, 44, 6, 2), wood);
  paintFlat(img, polygon({{44, 86}, {56, 50}, {62, 50}, {54, 86}}), scale(wood, 0.8f));
  paintFlat(img, polygon({{84, 86}, {66, 50}, {72, 50}, {94, 86}}), scale(wood, 0.8f));
  // The arm goes over both supports, and the cup and stone over the arm's upper end, so this order
  // must hold.
  paint(img, capsule({30, 70}, {98, 30}, 4.5f), vShade(26, 74, hex(0xb9854f), hex(0x6d4a2d)));
  paint(img, ellipse(100, 26, 11, 7), vShade(19, 33, hex(0x7b838c), hex(0x3a4048)));
  ball(img, 100, 18, 8, hex(0x8d8a86));
  for (float x : {30.0f, 98.0f}) {
    paint(img, circle(x, 96, 9), ballShade(x, 96, 9, hex(0x5d6670)));
  }
  return img;
}

Image drawFireBomb() {
  Image img = tile();
  shadow(img, 64, 104, 30, 6);
  ball(img, 64, 74, 28, hex(0xc0392b));
  paintFlat(img, roundBox(64, 46, 8, 5, 2), hex(0x444a52));
  // Pale yellow at the base, y = 42, turning orange toward the tip 34 pixels higher.
  paint(img, polygon({{56, 42}, {64, 8}, {72, 42}}), [](float, float py) { return mix(hex(0xfff3b0), hex(0xff5a14), clamp01((42 - py) / 34.0f)); });
  return img;
}

Image drawHouse() {
  Image img = tile();
  shadow(img, 64, 106, 48, 6);
  const Image timber = tex::woodGrain(128, 941, hex(0xb98a55), hex(0x7a5230));
  paint(img, roundBox(64, 78, 36, 26, 2),
        [&](float px, float py) { return timber.at(static_cast<int>(px * 2) & 127, static_cast<int>(py / 2) & 127); });
  // The roof overlaps the top of the walls and is painted after them, so the wall's upper edge is
  // hidden.
  paint(img, polygon({{20, 56}, {64, 20}, {108, 56}}), vShade(20, 56, hex(0x9b3b2a), hex(0x5e2016)));
  paintFlat(img, roundBox(64, 90, 9, 14, 2), hex(0x3a2614));
  paintFlat(img, roundBox(86, 72, 7, 7, 1), hex(0xf6d77a));
  paintFlat(img, roundBox(42, 72, 7, 7, 1), hex(0xf6d77a));
  return img;
}

Image drawBuddy() {
  Image img = tile();
  shadow(img, 64, 106, 30, 6);
  paint(img, roundBox(64, 90, 22, 14, 6), vShade(76, 104, hex(0xb3bdc8), hex(0x5d6670)));
  paint(img, roundBox(64, 54, 30, 24, 12), vShade(30, 78, hex(0xd6dee6), hex(0x7b8793)));
  // The dark visor goes on after the head and before the eyes, which would otherwise be hidden.
  paintFlat(img, roundBox(64, 54, 22, 12, 6), hex(0x10202a));
  for (float x : {54.0f, 74.0f}) {
    paintFlat(img, circle(x, 54, 5), hex(0x4fd8ff));
  }
  paintFlat(img, capsule({64, 30}, {64, 18}, 2), hex(0x5d6670));
  ball(img, 64, 16, 4, hex(0xf2c230));
  return img;
}

Image drawNone() {
  Image img = tile();
  // The folded circle distance gives a ring 8 pixels wide at radius 30.
  paint(img, [](float px, float py) { return std::fabs(sdCircle(px, py, 64, 64, 30)) - 4.0f; }, [](float, float) { return Rgba{0.6f, 0.75f, 0.8f, 0.5f}; });
  // The bar's ends lie 29.7 pixels from the centre, so they meet the middle of the ring. It is as
  // wide as the ring, and both are translucent, so the tile still shows.
  paint(img, capsule({43, 85}, {85, 43}, 4.0f), [](float, float) { return Rgba{0.6f, 0.75f, 0.8f, 0.5f}; });
  return img;
}

Image drawMetalGroup() {
  // Starts from the finished short L beam, tile and shadow included, so no tile is painted here.
  Image img = drawBeam(56, false);
  paint(img, roundBox(40, 96, 16, 6, 2), vShade(90, 102, hex(0xdfe6ee), hex(0x6d7783)));
  return img;
}

Image drawWoodGroup() {
  Image img = tile();
  shadow(img, 64, 104, 46, 6);
  const Image bark = tex::woodGrain(128, 951, hex(0x8a6040), hex(0x4a301c));
  // Two logs below, one on top, each seen from the side with its cut end.
  const struct { float y, x0, x1; } logs[] = {{88, 24, 104}, {70, 18, 98}, {52, 30, 100}};
  for (const auto& log : logs) {
    // The same 128-pixel bark serves all three logs. Multiplying py by 4 packs the grain tightly
    // across each log, and the masks keep the index in range.
    paint(img, capsule({log.x0, log.y}, {log.x1, log.y}, 9),
          [&](float px, float py) { return bark.at(static_cast<int>(px) & 127, static_cast<int>(py * 4) & 127); });
    paint(img, ellipse(log.x1, log.y, 6, 9), [=](float px, float py) {
      const float r = std::hypot(px - log.x1, py - log.y);
      // The sine of the distance from the cut's centre draws growth rings, one about every 3.5
      // pixels.
      return mix(hex(0xe2c08e), hex(0xa8743f), 0.5f + 0.5f * std::sin(r * 1.8f));
    });
  }
  return img;
}

}  // namespace

// Builds a new table on each call but draws nothing until an entry is called. Lambdas bind the
// arguments where one function serves several icons, such as the beams and the boards. If a name
// were listed twice, the map would keep the first entry and silently drop the other.
std::map<std::string, std::function<Image()>> iconRecipes() {
  return {
      {a::iconBanana, [] { return drawBanana(false); }},
      {a::iconFruit, drawFruit},
      {a::iconPalmBaby, drawPalmSapling},
      {a::iconDirtBomb, drawDirtBomb},
      {a::iconHalvSquadLong, [] { return drawBeam(76, false); }},
      {a::iconHalvSquad, [] { return drawBeam(44, false); }},
      {a::iconCylinder, drawCylinder},
      {a::iconPlaneLong, [] { return drawBeam(80, true); }},
      {a::iconStick, drawStick},
      {a::iconBridge, drawBridge},
      {a::iconSeed, drawSeed},
      {a::iconSugar, drawSugar},
      {a::iconBananaSplit, drawBananaSplit},
      {a::iconBarrel, drawBarrel},
      {a::iconBadBanana, [] { return drawBanana(true); }},
      {a::iconBombGun, drawGun},
      {a::iconEyeBlue, drawEye},
      {a::iconAxe, drawAxe},
      {a::iconPickaxe, drawPickaxe},
      {a::iconBombGather, drawBombGather},
      {a::iconOilRefinery, drawRefinery},
      {a::iconPortal, drawPortal},
      {a::iconWoodenBox, drawCrate},
      {a::iconCannon, drawCannon},
      {a::iconCardboardRed, [] { return drawBoard(a::textureBoardCardRed); }},
      {a::iconCardboardGreen, [] { return drawBoard(a::textureBoardCardGreen); }},
      {a::iconStoneMine, drawStoneMine},
      {a::iconStone, [] { return drawStone(hex(0x8d8e92), 961); }},
      {a::iconCatapult, drawCatapult},
      {a::iconFireBomb, drawFireBomb},
      {a::iconWoodenHouse, drawHouse},
      {a::iconBuddy, drawBuddy},
      {a::iconNone, drawNone},
      {a::iconGroupMetal, drawMetalGroup},
      {a::iconGroupWood, drawWoodGroup},
      {a::iconGroupFood, drawBananaBunch},
      {a::iconGroupWeapon, drawGun},
  };
}

}  // namespace tools::icons
