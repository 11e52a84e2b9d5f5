// Ground, rock, wood and plant textures: the floating islands' own surfaces.
// One palette runs through them: warm browns, fresh yellow-greens, blue-grey
// rock; everything tiles.

#include <cmath>

#include "game/assets/AssetNames.h"
#include "tools/textures/Recipes.h"
#include "tools/textures/TextureKit.h"

namespace tools::tex {

namespace a = grelk::assets;

namespace {

// Height mixes noise stretched along v, which reads as blades, with broader clumps. The colour
// ramp runs on that same height, so hollows come out dark and tips pale.
Image grass() {
  const int n = 512;
  auto hf = heightField(n, [](float u, float v) {
    const float blades = fbm2(u, v, 64, 16, 3, 11);
    const float clumps = fbm(u, v, 8, 4, 12);
    return 0.6f * blades + 0.4f * clumps;
  });
  Image img = relief(n, hf, [](float u, float v, float h) {
    const float patch = fbm(u, v, 4, 3, 13);
    Rgba c = ramp({{0.0f, hex(0x2f5a1c)}, {0.45f, hex(0x4f8a2a)}, {0.75f, hex(0x7db33d)},
                   {1.0f, hex(0xb4d35a)}}, h);
    // Sun-dried patches.
    c = mix(c, hex(0xa9a448), smoothstep(0.62f, 0.8f, patch) * 0.45f);
    // Rare tiny flowers.
    const Cells cl = worley(u, v, 48, 14);
    // A flower is a small dot around the point of a cell whose id divides by 7. As 7 is odd, both
    // parities still occur among those ids: 7 gives the pale flower, 14 the yellow one.
    if (cl.f1 < 0.09f && (cl.id % 7) == 0)
      c = mix(c, (cl.id % 2) ? hex(0xf4f0c8) : hex(0xe9d34a), 0.85f);
    return c;
  }, 1.6f);
  addGrain(img, 0.03f, 15);
  return img;
}

Image dirt() {
  const int n = 512;
  auto hf = heightField(n, [](float u, float v) {
    const Cells c = worley(u, v, 24, 21);
    // Each cell bulges into a clod: 1 at its point, falling to 0 at distance 0.7 and flat beyond.
    const float clods = 1.0f - smoothstep(0.0f, 0.7f, c.f1);
    return 0.5f * fbm(u, v, 8, 5, 22) + 0.5f * clods;
  });
  Image img = relief(n, hf, [](float u, float v, float h) {
    const float tone = fbm(u, v, 4, 3, 23);
    Rgba c = ramp({{0.0f, hex(0x3b2617)}, {0.5f, hex(0x6b4a2f)}, {1.0f, hex(0x9a7148)}}, h);
    return mix(c, hex(0x5a3d29), tone * 0.3f);
  }, 2.0f);
  addGrain(img, 0.04f, 24);
  return img;
}

Image sandPebbles() {
  const int n = 512;
  auto hf = heightField(n, [](float u, float v) {
    const Cells p = worley(u, v, 20, 31);
    // The square root gives a rounded top with a steep rim: 1 at the cell point, 0.5 at f1 = 0.24,
    // and 0 from 0.32 outwards.
    const float pebble = p.f1 < 0.32f ? std::sqrt(1.0f - p.f1 / 0.32f) : 0.0f;
    // Keeps the pebbles of roughly one cell in three and leaves bare sand in the others.
    const float keep = ((p.id >> 3) % 3) == 0 ? 1.0f : 0.0f;
    return 0.25f * fbm(u, v, 32, 3, 32) + 0.75f * pebble * keep;
  });
  Image img = relief(n, hf, [](float u, float v, float h) {
    const Cells p = worley(u, v, 20, 31);
    // Repeats the cell lookup, radius and id filter of the height pass. All of them must change
    // together, or pebble colours drift off their bumps.
    const bool isPebble = p.f1 < 0.32f && ((p.id >> 3) % 3) == 0;
    if (isPebble) {
      static const Rgba tones[] = {hex(0x8d8a86), hex(0xa69782), hex(0x6f6a66), hex(0xbfb2a0)};
      // The tone uses the two lowest id bits, which the filter's shift by 3 drops, so the choice
      // of tone is not tied to which pebbles are kept.
      return mix(tones[p.id % 4], hex(0xffffff), 0.1f * h);
    }
    return ramp({{0.0f, hex(0xb99d68)}, {0.5f, hex(0xd8c08c)}, {1.0f, hex(0xeadbb0)}},
                fbm(u, v, 16, 4, 33));
  }, 1.4f);
  addGrain(img, 0.05f, 34);
  return img;
}

// Blue-grey rock with cracks; `oil` darkens it and adds black, glossy seams.
Image rock(uint32_t seed, bool oil) {
  const int n = 512;
  // Cracks show only where a slow noise lets them, so the rock does not
  // look like paving.
  auto crackOf = [seed](float u, float v) {
    // f2 - f1 approaches 0 on the border between two cells, so the crack is strongest there and
    // gone once the difference reaches 0.04.
    const Cells c = worley(u, v, 5, seed);
    const float mask = smoothstep(0.45f, 0.65f, fbm(u, v, 3, 3, seed + 8));
    return (1.0f - smoothstep(0.0f, 0.04f, c.f2 - c.f1)) * mask;
  };
  auto hf = heightField(n, [=](float u, float v) {
    // The same crackOf lowers the height here and darkens the colour below, which keeps groove and
    // dark line together. The subtraction can push the height below 0; ramp then returns its first
    // stop.
    return 0.6f * ridged(u, v, 4, 6, seed + 1) + 0.3f * fbm(u, v, 12, 4, seed + 2) -
           0.25f * crackOf(u, v);
  });
  Image img = relief(n, hf, [=](float u, float v, float h) {
    Rgba base = ramp({{0.0f, hex(0x4a4c55)}, {0.5f, hex(0x777a84)}, {1.0f, hex(0xa9a8a6)}}, h);
    base = mix(base, hex(0x8a7a66), 0.3f * smoothstep(0.4f, 0.8f, fbm(u, v, 3, 2, seed + 3)));
    base = mix(base, hex(0x2a2b31), crackOf(u, v) * 0.75f);
    if (oil) {
      // Darkening comes before the seams, so the seam and gloss colours are mixed in at their own
      // brightness. Gloss is multiplied by seam and therefore shows only on the oil.
      base = scale(base, 0.6f);
      const float seam = smoothstep(0.58f, 0.72f, fbm(u, v, 5, 4, seed + 4));
      const float gloss = smoothstep(0.6f, 0.9f, fbm(u, v, 24, 2, seed + 5));
      base = mix(base, hex(0x0a0a0c), seam * 0.9f);
      base = mix(base, hex(0x5d6a78), seam * gloss * 0.35f);
    }
    return base;
  }, 2.2f);
  addGrain(img, 0.03f, seed + 6);
  return img;
}

Image soilMud() {
  const int n = 512;
  auto hf = heightField(n, [](float u, float v) { return fbm(u, v, 6, 5, 41); });
  Image img = relief(n, hf, [](float u, float v, float h) {
    Rgba c = ramp({{0.0f, hex(0x2a1c12)}, {0.6f, hex(0x4a3322)}, {1.0f, hex(0x6d5037)}}, h);
    // Wet puddles in the hollows, with a sky glint.
    const float wet = 1.0f - smoothstep(0.32f, 0.4f, h);
    c = mix(c, hex(0x1c150f), wet * 0.7f);
    const float glint = wet * smoothstep(0.55f, 0.75f, fbm(u, v, 16, 2, 42));
    return mix(c, hex(0x8fa2a8), glint * 0.35f);
  }, 1.5f);
  addGrain(img, 0.03f, 43);
  return img;
}

Image marble() {
  const int n = 512;
  Image img(n, n);
  img.fill([](float u, float v) {
    const float turb = fbm(u, v, 4, 6, 51);
    // A vein lies wherever the phase nears a whole number and the sine nears 0. The factors of u
    // and v must stay whole: crossing the tile then shifts the phase by whole half-waves, which
    // fabs hides, so the veins meet at the edges.
    const float vein = std::fabs(std::sin((u * 3.0f + v * 2.0f + turb * 3.5f) * kPi));
    const float fine = std::fabs(std::sin((u * 7.0f - v * 5.0f + fbm(u, v, 8, 4, 52) * 4.0f) * kPi));
    Rgba c = ramp({{0.0f, hex(0xb9bcc0)}, {1.0f, hex(0xe4e5e6)}}, fbm(u, v, 3, 3, 53));
    c = mix(c, hex(0x4a4e57), (1.0f - smoothstep(0.0f, 0.12f, vein)) * 0.85f);
    c = mix(c, hex(0x7c8088), (1.0f - smoothstep(0.0f, 0.06f, fine)) * 0.6f);
    return c;
  });
  addGrain(img, 0.015f, 54);
  return img;
}

// Boards running along u: `boards` boards over the height, with grain, gaps
// and (when `nails`) two nail heads at each board's ends.
Image planks(uint32_t seed, int boards, Rgba light, Rgba dark, float weather, bool nails) {
  const int n = 512;
  auto boardOf = [boards](float v) { return static_cast<int>(std::floor(v * boards)); };
  auto hf = heightField(n, [=](float u, float v) {
    const int b = boardOf(v);
    const float inBoard = v * boards - b;
    // The gap takes 4% of the board's height on each side. With 4 boards on 512 pixels a board is
    // 128 pixels high, so the slope into the gap covers about 5 pixels.
    const float gap = smoothstep(0.0f, 0.04f, inBoard) * smoothstep(0.0f, 0.04f, 1.0f - inBoard);
    // The hash shifts each board's grain along u, and seed + b gives it its own noise, so
    // neighbouring boards do not continue one another's pattern.
    const float grain = fbm2(u + latticeHash(b, 0, seed), v, 2, 48, 4, seed + b);
    return 0.7f * gap + 0.3f * grain;
  });
  Image img = relief(n, hf, [=](float u, float v, float h) {
    const int b = boardOf(v);
    const float shade = 0.85f + 0.3f * latticeHash(b, 1, seed);
    // Must be the same expression as in the height pass, so that the coloured grain follows the
    // carved grain.
    const float grain = fbm2(u + latticeHash(b, 0, seed), v, 2, 48, 4, seed + b);
    const float rings = 0.5f + 0.5f * std::sin((grain * 14.0f + v * boards * 3.0f) * kPi);
    Rgba c = mix(dark, light, 0.35f + 0.5f * rings * grain + 0.15f * h);
    c = scale(c, shade);
    // Weathering: grey, dry patches.
    const float w = smoothstep(0.5f, 0.8f, fbm(u, v, 4, 4, seed + 7)) * weather;
    c = mix(c, hex(0x8e8a80), w);
    if (nails) {
      const float inBoard = v * boards - b;
      for (float nx : {0.06f, 0.94f}) {
        const float du = wrapDelta(u, nx) * boards * 4.0f, dv = (inBoard - 0.5f);
        if (du * du + dv * dv < 0.012f) c = hex(0x3a3430);
      }
    }
    return c;
  }, 1.2f);
  addGrain(img, 0.03f, seed + 9);
  return img;
}

Image bark() {
  const int n = 512;
  auto hf = heightField(n, [](float u, float v) {
    // Multiplying the ridges by a stretched noise varies their height, so they break up instead of
    // running on evenly.
    return 0.7f * ridged(u, v, 8, 3, 61) * fbm2(u, v, 16, 2, 3, 62) + 0.3f * fbm2(u, v, 24, 4, 4, 63);
  });
  Image img = relief(n, hf, [](float, float, float h) {
    return ramp({{0.0f, hex(0x2b1c12)}, {0.45f, hex(0x5a3e28)}, {0.8f, hex(0x7d5b3d)},
                 {1.0f, hex(0x9b8163)}}, h);
  }, 2.5f);
  addGrain(img, 0.03f, 64);
  return img;
}

Image palmBark() {
  const int n = 512;
  // Overlapping leaf scars: offset rows of rounded diamonds.
  auto hf = heightField(n, [](float u, float v) {
    // Keep rows even: odd rows are shifted by half a scar, so row 9 is shifted and row 0 below it
    // in the next tile is not. An odd count would put two unshifted rows together at the seam.
    const int rows = 10, cols = 6;
    const float y = v * rows;
    const int row = static_cast<int>(std::floor(y));
    const float x = u * cols + (row % 2 ? 0.5f : 0.0f);
    const float fx = x - std::floor(x) - 0.5f, fy = y - row;
    // Highest at the middle of a row's start, 1, and down to 0.1 at its end, where the next row
    // jumps back to 1. That step forms the lip of the overlap. Corners go negative and are
    // clamped.
    const float scaleShape = 1.0f - std::fabs(fx) * 1.6f - fy * 0.9f;
    return 0.75f * clamp01(scaleShape) + 0.25f * fbm2(u, v, 32, 8, 3, 71);
  });
  Image img = relief(n, hf, [](float u, float v, float h) {
    Rgba c = ramp({{0.0f, hex(0x3d2c1e)}, {0.5f, hex(0x7c6446)}, {1.0f, hex(0xb19a74)}}, h);
    return mix(c, hex(0x6f6a58), 0.3f * fbm(u, v, 4, 2, 72));
  }, 2.0f);
  addGrain(img, 0.03f, 73);
  return img;
}

Image bananaLeaf() {
  const int n = 512;
  Image img(n, n);
  img.fill([](float u, float v) {
    // Parallel side veins slanting away from the midrib at v = 0.5.
    const float side = v < 0.5f ? v : 1.0f - v;
    const float vein = std::fabs(std::sin((u * 40.0f + side * 24.0f) * kPi));
    Rgba c = ramp({{0.0f, hex(0x2e6b1f)}, {0.5f, hex(0x4e9a2c)}, {1.0f, hex(0x7cc045)}},
                  fbm(u, v, 4, 4, 81));
    c = mix(c, hex(0xa8dc72), (1.0f - smoothstep(0.0f, 0.25f, vein)) * 0.6f);
    c = mix(c, hex(0x24561a), smoothstep(0.6f, 1.0f, vein) * 0.25f);
    const float midrib = 1.0f - smoothstep(0.0f, 0.02f, std::fabs(v - 0.5f));
    c = mix(c, hex(0xc9e08a), midrib * 0.8f);
    // Dry, torn-looking edges at the top and bottom.
    const float edge = smoothstep(0.44f, 0.5f, std::fabs(v - 0.5f) + 0.05f * fbm(u, v, 16, 2, 82));
    return mix(c, hex(0x8c8a3a), edge * 0.6f);
  });
  addGrain(img, 0.02f, 83);
  return img;
}

Image greenMixed() {
  const int n = 512;
  auto hf = heightField(n, [](float u, float v) {
    const Cells c = worley(u, v, 18, 91);
    return 0.6f * (1.0f - c.f1) + 0.4f * fbm(u, v, 16, 3, 92);
  });
  Image img = relief(n, hf, [](float u, float v, float h) {
    // Same cell arguments as in the height pass, so each patch of green coincides with one bump.
    const Cells c = worley(u, v, 18, 91);
    static const Rgba greens[] = {hex(0x3f7f2a), hex(0x5d9c36), hex(0x2c5e24), hex(0x86b84a),
                                  hex(0x4b8a48)};
    Rgba g = greens[c.id % 5];
    return mix(scale(g, 0.7f + 0.4f * h), hex(0x2a4a1a), 0.2f * fbm(u, v, 4, 2, 93));
  }, 1.8f);
  addGrain(img, 0.03f, 94);
  return img;
}

Image cliffs() {
  const int n = 512;
  auto layer = [](float u, float v) {
    return v * 9.0f + 1.2f * fbm(u, v, 3, 4, 101);
  };
  auto hf = heightField(n, [&](float u, float v) {
    const float l = layer(u, v);
    // The sine is 0 at whole values of l, exactly where floor below switches to another layer, so
    // each change of tone lies in a groove.
    const float band = std::fabs(std::sin(l * kPi));
    return 0.5f * smoothstep(0.0f, 0.3f, band) + 0.5f * ridged(u, v, 6, 4, 102);
  });
  Image img = relief(n, hf, [&](float u, float v, float h) {
    const float l = layer(u, v);
    const int strata = static_cast<int>(std::floor(l));
    static const Rgba tones[] = {hex(0x9c7a5a), hex(0x7a6a5e), hex(0xb48d64), hex(0x6b5446),
                                 hex(0x8f8f8a)};
    // The double remainder keeps the index within 0 to 4 for a negative layer too: -1 gives 4,
    // where a plain % would give -1.
    Rgba c = tones[((strata % 5) + 5) % 5];
    return scale(c, 0.75f + 0.45f * h);
  }, 2.4f);
  addGrain(img, 0.03f, 103);
  return img;
}

}  // namespace

// Flat wood colour without relief or grain; callers add their own, as the textureWood recipe does.
// The warp bends six ring periods across u, and whole periods let the rings close at the tile
// edge.
Image woodGrain(int size, uint32_t seed, Rgba light, Rgba dark) {
  Image img(size, size);
  img.fill([=](float u, float v) {
    const float warp = fbm2(u, v, 3, 12, 4, seed);
    const float rings = 0.5f + 0.5f * std::sin((u * 6.0f + warp * 5.0f) * 2.0f * kPi);
    const float streak = fbm2(u, v, 48, 4, 3, seed + 1);
    return mix(dark, light, clamp01(0.25f + 0.55f * rings + 0.3f * (streak - 0.5f)));
  });
  return img;
}

// Only stores the painters; nothing is painted until a recipe is called. The generator calls
// recipes from several threads at once, so a painter must not change shared state. An existing
// entry under the same name is replaced.
void addNatureRecipes(RecipeMap& m) {
  m[a::textureRockGrass] = grass;
  m[a::textureDirt] = dirt;
  m[a::textureSandPebbles] = sandPebbles;
  // The rock variants use seeds up to seed + 8, so a spacing of ten keeps their noises apart.
  m[a::textureRock3] = [] { return rock(200, false); };
  m[a::textureRockOil] = [] { return rock(210, true); };
  m[a::textureSoilMud] = soilMud;
  m[a::textureMarbleGrey] = marble;
  m[a::textureDrovenWood] = [] {
    return planks(300, 4, hex(0xa98a62), hex(0x5b4330), 0.7f, true);
  };
  m[a::textureDrovenWood2] = [] {
    return planks(310, 6, hex(0x7f5a3a), hex(0x3d2819), 0.35f, true);
  };
  m[a::textureWood] = [] {
    Image img = woodGrain(512, 320, hex(0xc08a52), hex(0x7a4a26));
    addGrain(img, 0.02f, 321);
    return img;
  };
  m[a::textureWoodLogs] = bark;
  m[a::textureWoodTableLight] = [] {
    return planks(330, 5, hex(0xe2c08e), hex(0xb08455), 0.0f, false);
  };
  m[a::texturePalmBark] = palmBark;
  m[a::textureBananaLeaf] = bananaLeaf;
  m[a::textureGreenMixed] = greenMixed;
  m[a::textureCliffs] = cliffs;
}

}  // namespace tools::tex
