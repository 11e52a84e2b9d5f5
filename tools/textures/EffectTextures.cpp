// Fire, magic, portals, the creature's mouth and the explosion and smoke
// sprite sheets. Glowing things share a palette: fire runs white-yellow-
// orange-red, magic runs white-cyan-blue-violet.

#include <cmath>

#include "game/assets/AssetNames.h"
#include "tools/textures/Recipes.h"
#include "tools/textures/TextureKit.h"

namespace tools::tex {

namespace a = grelk::assets;

namespace {

// Black at zero matters: opaque fire pictures count on it to add nothing where they are cold.
// Callers clamp t to 0..1 before the lookup.
Rgba fireRamp(float t) {
  return ramp({{0.0f, hex(0x000000)}, {0.2f, hex(0x5a0f04)}, {0.45f, hex(0xc23a0c)},
               {0.65f, hex(0xff8a1c)}, {0.85f, hex(0xffd84a)}, {1.0f, hex(0xfffbe6)}}, t);
}

Rgba redFireRamp(float t) {
  return ramp({{0.0f, hex(0x000000)}, {0.25f, hex(0x4a0418)}, {0.5f, hex(0xb0102a)},
               {0.72f, hex(0xff3b3b)}, {0.9f, hex(0xff9a7a)}, {1.0f, hex(0xfff0ea)}}, t);
}

// The low end is dark violet, not black, so a picture that must fade out has to lower its alpha as
// well.
Rgba magicRamp(float t) {
  return ramp({{0.0f, hex(0x0a0620)}, {0.3f, hex(0x2a1a8a)}, {0.55f, hex(0x1b6fe0)},
               {0.8f, hex(0x4fd8ff)}, {1.0f, hex(0xeaffff)}}, t);
}

Image fireball() {
  Image img(256, 256);
  img.fill([](float u, float v) {
    // The ridged noise is used twice, as brightness and as a sideways push on the second noise,
    // which makes the swirls follow the ridges.
    const float t = ridged(u, v, 4, 5, 601);
    const float swirl = fbm(u + 0.3f * t, v, 3, 4, 602);
    // With both noises at zero the ramp is read at 0.25, just past the dark red stop at 0.2, so
    // the ball has no black gaps.
    return fireRamp(clamp01(0.25f + 0.75f * (0.6f * t + 0.4f * swirl)));
  });
  return img;
}

Image flames() {
  Image img(256, 256, {0, 0, 0, 1});
  img.fill([](float u, float v) {
    // Tongues rise from the bottom edge, flickering sideways.
    const float rise = 1.0f - v;
    // This noise bends the tongues sideways and also adds heat, so the bends and the hot spots
    // move together.
    const float n = fbm2(u, v, 6, 3, 4, 611);
    // Seven tongues fit across the width. Keep that a whole number, or the left and right edges
    // stop meeting.
    const float tongues = 0.5f + 0.5f * std::sin((u * 7.0f + n * 1.5f) * 2.0f * kPi);
    // Heat drops by 0.9 from bottom to top. With tongues and n both 0.5, the bottom gives 0.3 +
    // 0.3 + 0.25 = 0.85, which is yellow, and the top gives -0.05, which clamps to black.
    const float heat = clamp01((tongues * 0.6f + n * 0.6f) - rise * 0.9f + 0.25f);
    return fireRamp(heat);
  });
  return img;
}

Image chocolate() {
  Image img(256, 256);
  img.fill([](float u, float v) {
    const float swirl = fbm(u, v, 3, 5, 621);
    // The factors 2 and 3 are whole, so the stripes line up across opposite edges wherever the
    // swirl noise does.
    const float band = 0.5f + 0.5f * std::sin((u * 2.0f + v * 3.0f + swirl * 4.0f) * 2.0f * kPi);
    Rgba c = ramp({{0.0f, hex(0x24130a)}, {0.5f, hex(0x4a2815)}, {1.0f, hex(0x6e3f22)}}, band);
    // Cream needs both a stripe crest above 0.92 and swirl above 0.4. The product breaks the veins
    // into patches instead of lining every crest.
    const float cream = smoothstep(0.92f, 0.97f, band) * smoothstep(0.4f, 0.6f, swirl);
    return mix(c, hex(0xe9d6b2), cream * 0.8f);
  });
  return img;
}

// Brown clods on black: an opaque particle picture whose black reads as empty.
Image dirtParticle() {
  const int n = 256;
  Image img(n, n, {0, 0, 0, 1});
  Rng rng(631);
  for (int i = 0; i < 90; ++i) {
    // A power of 0.5 would spread the clods evenly over the disc. 0.7 crowds them toward the
    // middle, and none is centred more than 100 pixels out.
    const float ang = rng.range(0, 2 * kPi), dist = std::pow(rng.uniform(), 0.7f) * 100.0f;
    const float cx = 128 + std::cos(ang) * dist, cy = 128 + std::sin(ang) * dist;
    // Clods shrink outward: at distance 100 the factor is 0.375, so the largest is about 4 pixels.
    // Even with the 1.25 wobble below it ends near 105 pixels out, inside the picture's half width
    // of 128, leaving the border black.
    const float r = rng.range(3, 11) * (1.0f - dist / 160.0f);
    const Rgba c = mix(hex(0x5a3b22), hex(0xa07248), rng.uniform());
    paint(img, [=](float px, float py) {
      // Five lobes per turn, with i as the phase so neighbours differ. The count must stay whole,
      // or the outline would jump where atan2 wraps.
      const float wob = 1.0f + 0.25f * std::sin(std::atan2(py - cy, px - cx) * 5.0f + i);
      return sdCircle(px, py, cx, cy, r * wob);
    }, [=](float px, float py) {
      // Light comes from the upper left. At the lower right rim the sum is about -1.41 r, giving
      // 0.7 - 0.57 = 0.13 brightness.
      const float lit = clamp01(0.7f + ((cx - px) + (cy - py)) / (2.5f * r));
      return scale(c, lit);
    });
  }
  return img;
}

Image blueEnergy() {
  Image img(256, 256);
  img.fill([](float u, float v) {
    const float t = ridged(u, v, 3, 5, 641);
    const float s = fbm(u, v, 6, 3, 642);
    // The second noise only scales the ridges, so it cannot lift the gaps between them above 0.15.
    // The sum can reach 1.14, hence the clamp.
    return magicRamp(clamp01(0.15f + 0.9f * t * (0.6f + 0.5f * s)));
  });
  return img;
}

// Four swept blades round a hub, on transparency.
Image blueRotor() {
  const int n = 256;
  Image img(n, n, {0, 0, 0, 0});
  paint(img, [](float px, float py) {
    const float dx = px - 128, dy = py - 128;
    const float r = std::hypot(dx, dy), ang = std::atan2(dy, dx);
    // The absolute sine of twice the angle peaks four times a turn, once per blade. Subtracting r
    // * 0.012 turns the peak with distance, which sweeps the blades.
    const float blade = std::fabs(std::sin((ang - r * 0.012f) * 2.0f));
    const float width = 0.35f + r / 400.0f;
    // Positive where blade exceeds 1 - width. Multiplying by r turns an angular margin into
    // something close to pixels, so edges stay similarly sharp from hub to tip.
    const float inBlade = (width - (1.0f - blade)) * r * 0.6f;
    const float disc = 120.0f - r;
    // The larger of blade and 28-pixel hub is their union, and the smaller with disc cuts it at
    // radius 120. The minus sign is there because paint expects negative values inside a shape.
    return -std::min(std::max(inBlade, 28.0f - r), disc);
  }, [](float px, float py) {
    const float r = std::hypot(px - 128, py - 128);
    return mix(hex(0xbff4ff), hex(0x1c56c8), clamp01(r / 120.0f));
  });
  // Painted after the blades so that it covers their roots. At 26 pixels it leaves a thin rim of
  // the 28-pixel hub showing.
  paintFlat(img, circle(128, 128, 26), hex(0x2b3440));
  paintFlat(img, circle(128, 128, 10), hex(0x9fb3c8));
  return img;
}

// Glowing hexagon lattice: bright edges, faint cells (for a see-through
// sphere). Points on a staggered 8 x 8 grid give hexagonal cells that tile.
Image magicSphere() {
  const int n = 256;
  Image img(n, n);
  img.fill([](float u, float v) {
    const int cells = 8;
    const float x = u * cells, y = v * cells;
    float f1 = 1e9f, f2 = 1e9f;
    for (int j = -1; j <= 2; ++j)
      for (int i = -1; i <= 2; ++i) {
        // The row is kept as a whole number because its parity decides the half-cell shift on the
        // next line.
        const int gy = static_cast<int>(std::floor(y)) + j;
        // The double remainder handles negative rows: -1 % 2 is -1 in C++, and adding 2 makes it
        // odd again. Row -1 is then shifted just like row 7, so top and bottom join. This needs an
        // even cell count.
        const float px = std::floor(x) + i + (((gy % 2) + 2) % 2 ? 0.5f : 0.0f);
        const float d = std::hypot(px - x, (gy + 0.5f - y) * 1.15f);
        // Keeps the two smallest distances in one pass. The old nearest must move to f2 before f1
        // is overwritten.
        if (d < f1) {
          f2 = f1;
          f1 = d;
        } else if (d < f2) {
          f2 = d;
        }
      }
    // The two nearest points are equally far on a cell border, so f2 - f1 is zero there and the
    // line is brightest.
    const float line = 1.0f - smoothstep(0.0f, 0.08f, f2 - f1);
    const float shimmer = fbm(u, v, 4, 3, 651);
    Rgba c = magicRamp(clamp01(0.55f + 0.45f * line));
    // Cell interiors stay between 0.18 and about 0.43 alpha, while borders gain another 0.6 and
    // may need the clamp.
    c.a = clamp01(0.18f + 0.25f * shimmer + 0.6f * line);
    return c;
  });
  return img;
}

Image blueFireParticle() {
  const int n = 256;
  Image img(n, n, {0, 0, 0, 0});
  img.fill([](float u, float v) {
    const float dx = u - 0.5f, dy = (v - 0.55f) * 1.2f;
    const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
    const float n = fbm(u, v + 0.2f, 4, 4, 661);
    // Noise eats into the radius unevenly for a ragged edge. The last term acts only in the upper
    // half, taking off up to 0.3 at the top row.
    const float heat = clamp01(1.0f - r * (0.8f + 0.5f * n) - std::max(0.0f, 0.5f - v) * 0.6f);
    Rgba c = magicRamp(0.3f + 0.7f * heat);
    // Alpha follows heat down to zero because the colour ramp, read from 0.3 up, never gets dark
    // enough to vanish by itself.
    c.a = smoothstep(0.0f, 0.6f, heat);
    return c;
  });
  return img;
}

Image glowBands() {
  Image img(256, 256);
  img.fill([](float u, float v) {
    const float w = fbm(u, v, 2, 3, 671);
    const float band = 0.5f + 0.5f * std::sin((v * 4.0f + w * 0.8f) * 2.0f * kPi);
    // The second noise dims the bands by at most 30 percent, so a crest lands between 0.7 and 1 on
    // the ramp.
    return ramp({{0.0f, hex(0x0b2e2a)}, {0.6f, hex(0x2fb39a)}, {0.85f, hex(0x9cf5c8)},
                 {1.0f, hex(0xf4fff0)}}, band * (0.7f + 0.3f * fbm(u, v, 8, 2, 672)));
  });
  return img;
}

// A carved stone disc with a ring of runes; `active` makes the runes glow.
Image portalFloor(bool active) {
  const int n = 512;
  Image img(n, n);
  img.fill([active](float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy) * 2.0f, ang = std::atan2(dy, dx);
    Rgba stone = mix(hex(0x3c3f48), hex(0x5d616c), fbm(u, v, 8, 4, 681));
    // Radius is measured in half widths, so the picture edge is at 1 and this ring sits just
    // inside it.
    const float ring1 = 1.0f - smoothstep(0.0f, 0.015f, std::fabs(r - 0.92f));
    const float ring2 = 1.0f - smoothstep(0.0f, 0.012f, std::fabs(r - 0.62f));
    // Runes: short radial and tangential strokes between the two rings.
    const float seg = ang / (2.0f * kPi) * 24.0f;
    // The angle runs from -pi to pi, so seg can be negative and needs floor, not a plain cast. For
    // seg = -0.25, k is -1 and fs is 0.75; truncation would give fs = -0.25 and lose the strokes.
    const int k = static_cast<int>(std::floor(seg));
    const float fs = seg - k;
    // One hash per sector, whose low four bits each switch a stroke on: a value of 5 draws the
    // first and third. The seed is the same for both states, so the lit and unlit discs carry
    // identical runes.
    const uint32_t pattern = static_cast<uint32_t>(latticeHash(k, 3, 682) * 255.0f);
    float rune = 0.0f;
    if (r > 0.68f && r < 0.86f) {
      const float fr = (r - 0.68f) / 0.18f;
      if ((pattern & 1) && std::fabs(fs - 0.3f) < 0.05f) rune = 1.0f;
      if ((pattern & 2) && std::fabs(fs - 0.7f) < 0.05f && fr > 0.3f) rune = 1.0f;
      if ((pattern & 4) && std::fabs(fr - 0.5f) < 0.08f && fs > 0.2f && fs < 0.8f) rune = 1.0f;
      if ((pattern & 8) && std::fabs(fr - 0.15f) < 0.08f && fs > 0.3f) rune = 1.0f;
    }
    const float centre = 1.0f - smoothstep(0.0f, 0.45f, r);
    // Taking the maximum, not the sum, keeps crossing strokes at full strength without
    // overshooting the mix.
    const float glowLines = std::max({ring1, ring2, rune});
    if (active) {
      Rgba glow = magicRamp(0.75f + 0.25f * glowLines);
      Rgba c = mix(stone, glow, glowLines);
      return mix(c, hex(0x7de9ff), centre * 0.55f * (0.7f + 0.3f * fbm(u, v, 6, 3, 683)));
    }
    // When inactive, the same lines are darkened to look like cut grooves instead of light.
    Rgba c = mix(stone, hex(0x2a2c31), glowLines * 0.8f);
    return mix(c, hex(0x6b6f78), centre * 0.2f);
  });
  return img;
}

Image portalGlow() {
  const int n = 256;
  Image img(n, n);
  img.fill([](float u, float v) {
    // Sixteen noise cells across to one down stretch the pattern into upright rays.
    const float rays = fbm2(u, v, 16, 1, 3, 691);
    const float fade = smoothstep(0.0f, 1.0f, v);  // bright at the bottom (v = 1)
    Rgba c = magicRamp(clamp01(0.5f + 0.5f * rays));
    c = mix(c, hex(0xb06cff), 0.3f * fbm(u, v, 4, 2, 692));
    // Alpha is zero at the top and between 0.35 and 1 at the bottom, depending on the ray.
    c.a = clamp01(fade * (0.35f + 0.65f * rays));
    return c;
  });
  return img;
}

// The rotor creature's maw; `open` from 0 (closed) to 1 (wide).
Image mouth(float open, uint32_t seed) {
  const int n = 256;
  Image img(n, n);
  img.fill([](float u, float v) {
    return mix(hex(0x3a4452), hex(0x56606e), fbm(u, v, 6, 3, 701));  // metal lips
  });
  // Half height of the opening: 20 pixels when closed, 90 when wide. With the 8 extra for the rim
  // it still fits the 128 available.
  const float h = 20.0f + 70.0f * open;
  paintFlat(img, ellipse(128, 128, 104, h + 8),
            hex(0x1d1a1f));
  paint(img, ellipse(128, 128, 98, h),
        [h](float, float py) {
          // Depth is near 1 on the middle row and near 0 at the lips, so the throat is darkest at
          // the centre.
          const float depth = 1.0f - std::fabs(py - 128) / (h + 1);
          return mix(hex(0x8c1d2a), hex(0x2a0508), depth);
        });
  // Teeth along both jaws.
  Rng rng(seed);
  for (int i = 0; i < 9; ++i) {
    const float x = 48 + i * 20.0f;
    // From the ellipse equation: its square root is the mouth's height at x as a share of h. At
    // the middle tooth it is 1; at x = 48 it gives 0.33, a share of 0.58. The teeth therefore
    // follow the curved lips and shorten toward the corners.
    const float span = 1.0f - std::pow((x - 128) / 98.0f, 2.0f);
    const float len = (10.0f + 12.0f * rng.uniform()) * std::sqrt(std::max(0.0f, span));
    const float top = 128 - h * std::sqrt(std::max(0.0f, span));
    const float bottom = 128 + h * std::sqrt(std::max(0.0f, span));
    paintFlat(img, polygon({{x - 7, top - 2}, {x + 7, top - 2}, {x, top + len}}), hex(0xf1ecd8));
    paintFlat(img, polygon({{x - 6, bottom + 2}, {x + 6, bottom + 2}, {x + 1, bottom - len * 0.8f}}), hex(0xe2dcc4));
  }
  return img;
}

// An 8 x 8 sheet of a billowing burst that grows and fades frame by frame.
// `kind` picks the colours: smoke sheets keep alpha, fire sheets are bright
// on black (drawn additively).
enum class Burst { Fire, RedFire, Smoke, DarkSmoke };

Image spriteSheet(Burst kind, uint32_t seed) {
  const int frame = 64;
  // The grid comes from the shared asset constants, so the picture size follows them.
  const int cols = grelk::assets::spriteSheetColumns, rows = grelk::assets::spriteSheetRows;
  const int total = cols * rows;
  const bool smoke = kind == Burst::Smoke || kind == Burst::DarkSmoke;
  Image img(frame * cols, frame * rows, smoke ? Rgba{0.5f, 0.5f, 0.5f, 0.0f} : Rgba{0, 0, 0, 1});
  for (int k = 0; k < total; ++k) {
    // Runs from exactly 0 on the first frame to 1 on the last, so the sheet needs more than one
    // frame.
    const float t = static_cast<float>(k) / (total - 1);
    // Fast at first, then slowing: halfway through, the burst has already done 78 percent of its
    // growth.
    const float grow = 1.0f - std::pow(1.0f - t, 2.2f);
    // The noise below can stretch the rim to 1.2 times this, so the largest is 0.48, just inside
    // the frame's half width of 0.5. A larger radius would be cut off at the frame border.
    const float radius = 0.2f + 0.2f * grow;  // of the frame; the rim stays inside it
    // Smoke starts at about 0.16 instead of nothing, is past its fade-in by t = 0.06, and then
    // thins out. Both kinds end at zero, so the last frame is empty.
    const float fade = smoke ? (1.0f - t) * smoothstep(0.0f, 0.08f, t + 0.02f) : std::pow(1.0f - t, 0.8f);
    // Frames run left to right, then down. With 8 columns, frame 10 lands in column 2 of row 1, at
    // pixel 128, 64.
    const int ox = (k % cols) * frame, oy = (k / cols) * frame;
    for (int y = 0; y < frame; ++y)
      for (int x = 0; x < frame; ++x) {
        const float u = (x + 0.5f) / frame - 0.5f, v = (y + 0.5f) / frame - 0.5f;
        const float r = std::sqrt(u * u + v * v);
        const float ang = std::atan2(v, u) / (2.0f * kPi) + 0.5f;
        // Billowing edge: noise around the rim that rolls outward with time.
        const float edgeNoise = fbm(ang, t * 0.5f, 6, 3, seed);
        const float body = fbm(u + 0.5f + t * 0.3f, v + 0.5f - t * 0.2f, 4, 4, seed + 1);
        const float rim = radius * (0.85f + 0.35f * edgeNoise);
        const float inside = clamp01(1.0f - r / rim);
        // Skipped pixels keep the background set above: clear for smoke, opaque black for fire.
        if (inside <= 0.0f) continue;
        Rgba c;
        if (smoke) {
          const float dens = smoothstep(0.0f, 0.35f, inside) * (0.75f + 0.6f * (body - 0.5f)) * fade;
          const Rgba light = kind == Burst::Smoke ? hex(0xeae6e0) : hex(0x6a6560);
          const Rgba dark = kind == Burst::Smoke ? hex(0x9a958f) : hex(0x2a2725);
          // Up is negative v, so the top of the cloud takes the lighter colour.
          c = mix(dark, light, clamp01(body + (0.0f - v) * 0.8f));
          c.a = clamp01(dens * 1.25f);
        } else {
          // Hot core early, cooling to embers and soot at the rim later.
          const float heat = clamp01(inside * 1.3f + (body - 0.5f) * 0.6f + 0.15f) * (1.0f - 0.5f * t);
          c = kind == Burst::Fire ? fireRamp(heat) : redFireRamp(heat);
          // Fire fades by darkening, not by alpha: black adds nothing when drawn additively, so
          // alpha can stay 1.
          c = scale(c, fade * smoothstep(0.0f, 0.15f, inside));
          c.a = 1.0f;
        }
        img.at(ox + x, oy + y) = c;
      }
  }
  return img;
}

}  // namespace

// Only registers the functions; no picture is drawn until its entry is called. An entry already
// stored under the same name is replaced.
void addEffectRecipes(RecipeMap& m) {
  m[a::textureFireball] = fireball;
  m[a::textureFire] = flames;
  m[a::textureChocolate] = chocolate;
  m[a::textureDirtExplode] = dirtParticle;
  m[a::textureBlue] = blueEnergy;
  m[a::textureBlueRotor] = blueRotor;
  m[a::textureMagicBlue] = magicSphere;
  m[a::textureBlueFire] = blueFireParticle;
  m[a::textureGlow4] = glowBands;
  m[a::texturePortalBottom] = [] { return portalFloor(true); };
  m[a::texturePortalBottomInactive] = [] { return portalFloor(false); };
  m[a::texturePortalGlow] = portalGlow;
  // Openings of 0.45, 0.15, 0.55 and 0.95 give half heights of about 52, 31, 59 and 87 pixels.
  // Separate seeds vary the tooth lengths.
  m[a::textureMouth] = [] { return mouth(0.45f, 711); };
  m[a::textureMouth1] = [] { return mouth(0.15f, 712); };
  m[a::textureMouth2] = [] { return mouth(0.55f, 713); };
  m[a::textureMouth3] = [] { return mouth(0.95f, 714); };
  m[a::textureExplosion1] = [] { return spriteSheet(Burst::Fire, 721); };
  m[a::textureExplosionRed] = [] { return spriteSheet(Burst::RedFire, 731); };
  m[a::textureSmoke1] = [] { return spriteSheet(Burst::Smoke, 741); };
  m[a::textureSmoke0] = [] { return spriteSheet(Burst::DarkSmoke, 751); };
}

}  // namespace tools::tex
