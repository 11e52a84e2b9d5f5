// Made things: metals, masonry, circuit boards, the crate and the house wall.
// Metals share one cool steel palette, masonry one grey, so the robots,
// machines and buildings read as one world.

#include <cmath>

#include "game/assets/AssetNames.h"
#include "tools/textures/Recipes.h"
#include "tools/textures/TextureKit.h"

namespace tools::tex {

namespace a = grelk::assets;

namespace {

// The two ends of the steel ramp. Lightness is worked out as one number and mixed between them, so
// a change here shifts several textures together.
const Rgba kSteelLight = hex(0xc3cad2);
const Rgba kSteelDark = hex(0x6c7580);

Image brushedMetal() {
  const int n = 512;
  Image img(n, n);
  img.fill([](float u, float v) {
    // The very unequal 2 and 128 stretch the noise into long thin brush lines; the even 3 of the
    // next call gives broad cloudy patches.
    const float brush = fbm2(u, v, 2, 128, 3, 401);
    const float cloud = fbm(u, v, 3, 3, 402);
    // With both noises at 0.5 the mix is 0.575, a little towards the light steel. The cloud is
    // centred on zero so that it darkens as much as it lightens.
    return mix(kSteelDark, kSteelLight, clamp01(0.35f + 0.45f * brush + 0.3f * (cloud - 0.5f)));
  });
  addGrain(img, 0.02f, 403);
  return img;
}

// Square panels with seams and rivets; `rust` adds streaks running down.
Image panels(uint32_t seed, Rgba light, Rgba dark, int count, float rust) {
  const int n = 512;
  auto hf = heightField(n, [=](float u, float v) {
    // Position inside the current panel, 0 to 1 each way. Seams and rivets are measured in these
    // units, so they shrink as count grows.
    const float fu = u * count - std::floor(u * count), fv = v * count - std::floor(v * count);
    // The product drops to 0 at any of the four edges and reaches 1 at 2 % of a panel inside them,
    // which leaves a groove between panels.
    const float seam = smoothstep(0.0f, 0.02f, fu) * smoothstep(0.0f, 0.02f, 1.0f - fu) *
                       smoothstep(0.0f, 0.02f, fv) * smoothstep(0.0f, 0.02f, 1.0f - fv);
    float rivet = 0.0f;
    for (float cx : {0.07f, 0.93f})
      for (float cy : {0.07f, 0.93f}) {
        const float d = std::hypot(fu - cx, fv - cy);
        // A rounded dome: full height in the middle, about 0.71 halfway out and 0 at the rim.
        if (d < 0.03f) rivet = std::max(rivet, std::sqrt(1.0f - d / 0.03f));
      }
    // The weights add up to 1, which keeps the height within 0 to 1 for the colour step below.
    return 0.6f * seam + 0.3f * rivet + 0.1f * fbm(u, v, 8, 3, seed);
  });
  Image img = relief(n, hf, [=](float u, float v, float h) {
    // Whole panel numbers, so one hash value tints an entire panel; with count 2 they are 0 or 1.
    const int pu = static_cast<int>(u * count), pv = static_cast<int>(v * count);
    const float tint = 0.9f + 0.2f * latticeHash(pu, pv, seed);
    const float brush = fbm2(u, v, 4, 96, 2, seed + 1);
    Rgba c = scale(mix(dark, light, 0.4f + 0.4f * brush + 0.2f * h), tint);
    if (rust > 0.0f) {
      // Streaks start under the seams and rivets and run down the panel.
      const float fv = v * count - std::floor(v * count);
      // Here the large number comes first, so the noise is stretched down the panel and not across
      // it as in the brushing.
      const float streak = fbm2(u, v, 64, 2, 3, seed + 2);
      // A streak has full strength at the top of its panel and 40 % at the bottom. fv starts again
      // in each panel, so the rust does too.
      const float run = smoothstep(0.55f, 0.8f, streak) * (1.0f - fv * 0.6f);
      const float patch = smoothstep(0.6f, 0.85f, fbm(u, v, 6, 4, seed + 3));
      // Streaks and patches can add up to more than 1 where they meet, hence the clamp.
      const float r = clamp01((run + patch) * rust);
      const Rgba rustColour = mix(hex(0x7a3d17), hex(0xc0662a), fbm(u, v, 24, 2, seed + 4));
      c = mix(c, rustColour, r);
    }
    return c;
  }, 1.6f);
  // One call uses the seeds from seed to seed + 5, so callers must keep theirs at least six apart
  // to avoid repeated noise.
  addGrain(img, 0.02f, seed + 5);
  return img;
}

Image circularMetal() {
  const int n = 512;
  Image img(n, n);
  img.fill([](float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    // The angle jumps where atan2 wraps round, but cos(ang * 2) has the same value on both sides,
    // so no line shows.
    const float ang = std::atan2(dy, dx);
    // Concentric lathe marks and a soft anisotropic highlight.
    const float rings = fbm2(r * 2.0f, 0.0f, 200, 1, 2, 411);
    // Gives four bright rays, along the two axes. The eighth power narrows them: 22.5 degrees off
    // a ray only about 6 % is left.
    const float highlight = std::pow(std::fabs(std::cos(ang * 2.0f)), 8.0f);
    Rgba c = mix(kSteelDark, kSteelLight, clamp01(0.35f + 0.4f * rings + 0.3f * highlight));
    // Darkens the rim of the disc and also the corners of the picture outside it.
    return r > 0.495f ? scale(c, 0.7f) : c;
  });
  addGrain(img, 0.015f, 412);
  return img;
}

Image treadPlate() {
  const int n = 512;
  // The lambda below can read k without capturing it because k is a const int with a constant
  // value. If it were computed at run time, it would have to be captured.
  const int k = 8;
  auto hf = heightField(n, [](float u, float v) {
    // Position in the cell, measured from its centre, so it runs from -0.5 to 0.5.
    const float cu = u * k - std::floor(u * k) - 0.5f, cv = v * k - std::floor(v * k) - 0.5f;
    // Two crossed raised bars per cell, like diamond plate.
    auto bar = [](float x, float y) {
      // Turns the axes by 45 degrees: ax runs along the bar and ay across it. The bar is a ridge
      // that falls to 0 at 0.07 to the side and 0.3 to the end.
      const float ax = (x + y) * 0.7071f, ay = (x - y) * 0.7071f;
      return clamp01(1.0f - std::fabs(ay) / 0.07f) * clamp01(1.0f - std::fabs(ax) / 0.3f);
    };
    const float b1 = bar(cu + 0.25f, cv + 0.25f) + bar(cu - 0.25f, cv - 0.25f);
    // Swapping the coordinates and changing one sign is a quarter turn. These two bars take the
    // quarters of the cell that b1 leaves free, at right angles to it.
    const float b2 = bar(-(cv + 0.25f), cu - 0.25f) + bar(-(cv - 0.25f), cu + 0.25f);
    return clamp01(b1 + b2) + 0.05f * fbm(u, v, 16, 2, 421);
  });
  Image img = relief(n, hf, [](float u, float v, float h) {
    return mix(hex(0x7b838c), hex(0xb3bcc5), clamp01(0.3f * fbm(u, v, 8, 3, 422) + 0.6f * h));
  }, 2.5f);
  addGrain(img, 0.02f, 423);
  return img;
}

Image darkScratches() {
  const int n = 512;
  Image img(n, n);
  img.fill([](float u, float v) {
    const float cloud = fbm(u, v, 4, 4, 431);
    return mix(hex(0x24282e), hex(0x3f464f), cloud);
  });
  // All scratches come from this one generator, so adding, removing or reordering a draw changes
  // the scratches after it.
  Rng rng(432);
  for (int i = 0; i < 260; ++i) {
    const float x = rng.range(0, n), y = rng.range(0, n);
    // Every third scratch is steep, around 1.4 radians, and the others lie near 0.3, with up to
    // 0.5 of spread either way.
    const float len = rng.range(10, 90), ang = rng.range(-0.5f, 0.5f) + (i % 3 == 0 ? 1.4f : 0.3f);
    const Vec2 p0{x, y}, p1{x + std::cos(ang) * len, y + std::sin(ang) * len};
    const Rgba c = {0.75f, 0.78f, 0.82f, rng.range(0.15f, 0.5f)};
    // Draw the scratch and its wrapped copies so the texture still tiles.
    for (int oy = -1; oy <= 1; ++oy)
      for (int ox = -1; ox <= 1; ++ox) {
        // A scratch from x = 500 to 560 leaves the picture on the right; its copy moved by -512
        // runs from -12 to 48 and continues it on the left.
        const Vec2 a0{p0.x + ox * n, p0.y + oy * n}, a1{p1.x + ox * n, p1.y + oy * n};
        // The box limits painting to the pixels near this copy, with a margin for the line's
        // width. Without it, each of the 260 * 9 calls would have to cover the full picture. It
        // may lie partly or wholly outside the image.
        const int bx0 = static_cast<int>(std::min(a0.x, a1.x)) - 2;
        const int by0 = static_cast<int>(std::min(a0.y, a1.y)) - 2;
        const int bx1 = static_cast<int>(std::max(a0.x, a1.x)) + 3;
        const int by1 = static_cast<int>(std::max(a0.y, a1.y)) + 3;
        paint(img, capsule(a0, a1, 0.35f),
              [c](float, float) { return c; }, bx0, by0, bx1, by1);
      }
  }
  addGrain(img, 0.015f, 433);
  return img;
}

Image barrel() {
  const int n = 512;
  auto hf = heightField(n, [](float, float v) {
    float hoop = 0.0f;
    // Takes the tallest hoop at this height. u is ignored, so the hoops run right round the drum.
    for (float c : {0.12f, 0.5f, 0.88f}) hoop = std::max(hoop, clamp01(1.0f - std::fabs(v - c) / 0.035f));
    return hoop;
  });
  Image img = relief(n, hf, [](float u, float v, float h) {
    // Teal-painted drum, worn to the metal at the hoops, a hazard band.
    Rgba c = mix(hex(0x1f6f73), hex(0x2f9a96), fbm(u, v, 8, 4, 441));
    const float band = v > 0.28f && v < 0.36f ? 1.0f : 0.0f;
    if (band > 0.0f) {
      // The sum grows by a whole 16 from u = 0 to 1, so the stripes meet at the drum's seam; the v
      // term slants them. A factor of u that is not whole would break the join.
      const float stripe = std::fmod(u * 16.0f + v * 8.0f, 1.0f);
      c = stripe < 0.5f ? hex(0xe8b923) : hex(0x1b1b1b);
    }
    const float wear = smoothstep(0.6f, 0.8f, fbm(u, v, 12, 3, 442));
    c = mix(c, kSteelDark, wear * 0.6f);
    // The order of the mixes is the order of the layers: wear covers paint and hazard band, hoops
    // cover the wear, and the goo lies over everything.
    c = mix(c, hex(0x4d555e), h);
    // Green goo dripping from the top rim.
    const float drip = smoothstep(0.7f, 0.75f, fbm2(u, v, 24, 1, 2, 443)) *
                       (1.0f - smoothstep(0.0f, 0.35f, v));
    return mix(c, hex(0x8fe03a), drip);
  }, 2.0f);
  addGrain(img, 0.02f, 444);
  return img;
}

Image circuitBoard(Rgba base, uint32_t seed) {
  const int n = 512;
  Image img(n, n);
  img.fill([=](float u, float v) { return scale(base, 0.85f + 0.25f * fbm(u, v, 8, 2, seed)); });
  Rng rng(seed + 1);
  const Rgba copper = hex(0xd9a441), pad = hex(0xe7e2cf);
  // Manhattan traces: horizontal then vertical runs on a 16 px grid.
  for (int i = 0; i < 70; ++i) {
    // Picks a cell of the grid and takes its centre: cell 5 gives 5 * 16 + 8 = 88. Runs are whole
    // cells long, so their corners stay on the grid.
    float x = std::floor(rng.range(0, 32)) * 16 + 8, y = std::floor(rng.range(0, 32)) * 16 + 8;
    for (int s = 0; s < 4; ++s) {
      // Direction alternates from run to run; traces with an even i start horizontally and those
      // with an odd i vertically.
      const bool horizontal = (s + i) % 2 == 0;
      const float len = std::floor(rng.range(2, 8)) * 16 * (rng.uniform() < 0.5f ? -1 : 1);
      const Vec2 p0{x, y}, p1{horizontal ? x + len : x, horizontal ? y : y + len};
      paintFlat(img, capsule(p0, p1, 2.2f), copper);
      x = p1.x;
      y = p1.y;
    }
    // The pad and its dark hole go on after the four runs so that they cover the open end of the
    // trace.
    paintFlat(img, circle(x, y, 5.0f), pad);
    paintFlat(img, circle(x, y, 2.0f), hex(0x222222));
  }
  // Chips with legs.
  for (int i = 0; i < 6; ++i) {
    // The 60 px margin keeps whole chips inside the picture: a body reaches at most 48 px
    // sideways, and the legs 36 px up and down.
    const float cx = rng.range(60, n - 60), cy = rng.range(60, n - 60);
    const float hw = rng.range(24, 48), hh = rng.range(16, 30);
    // A leg is one bar through the whole chip. The body painted afterwards hides its middle and
    // leaves 6 px showing above and below.
    for (float lx = cx - hw + 6; lx < cx + hw - 4; lx += 9) {
      paintFlat(img, roundBox(lx, cy, 2.0f, hh + 6, 1),
                hex(0xcfd3d6));
    }
    paintFlat(img, roundBox(cx, cy, hw, hh, 3),
              hex(0x202226));
    paintFlat(img, circle(cx - hw + 8, cy - hh + 8, 3),
              hex(0x50545a));
  }
  addGrain(img, 0.015f, seed + 2);
  return img;
}

Image cobbles() {
  const int n = 512;
  auto hf = heightField(n, [](float u, float v) {
    // Rounded stones: domes over each cell, sunk into mortar at the edges.
    const Cells c = worley(u, v, 6, 451);
    // The two nearest distances are equal on the border between stones, so their difference is 0
    // there and grows inwards.
    const float edge = smoothstep(0.0f, 0.25f, c.f2 - c.f1);
    return std::sqrt(edge) * (0.85f + 0.15f * fbm(u, v, 16, 3, 452));
  });
  Image img = relief(n, hf, [](float u, float v, float h) {
    // Must use the same 6 and 451 as the height field; otherwise the tints would no longer follow
    // the outlines of the stones.
    const Cells c = worley(u, v, 6, 451);
    // The low byte of the cell's id gives one brightness per stone, from 0.8 to 1.15.
    const float tint = 0.8f + 0.35f * ((c.id & 0xFF) / 255.0f);
    Rgba stone = scale(mix(hex(0x6e7078), hex(0x9c9ea3), fbm(u, v, 12, 3, 453)), tint);
    return mix(hex(0x3a3a3c), stone, smoothstep(0.05f, 0.3f, h));
  }, 2.0f);
  addGrain(img, 0.03f, 454);
  return img;
}

Image bricks() {
  const int n = 512;
  // rows must stay even: the last row is shifted and the first is not, so the bond continues when
  // the texture repeats.
  const int rows = 8, cols = 4;
  auto brickAt = [](float u, float v, float& fu, float& fv) {
    const float y = v * rows;
    const int row = static_cast<int>(std::floor(y));
    const float x = u * cols + (row % 2 ? 0.5f : 0.0f);
    fu = x - std::floor(x);
    fv = y - row;
    // In shifted rows the half brick at the right edge falls in column 4, which wraps to 0. It
    // thus gets the same id, and tint, as the half at the left edge that completes it.
    return row * 31 + static_cast<int>(std::floor(x)) % cols;
  };
  auto hf = heightField(n, [&](float u, float v) {
    float fu, fv;
    brickAt(u, v, fu, fv);
    // A brick is 128 by 64 px, so 0.05 of its width and 0.1 of its height are both 6.4 px, and the
    // joints look equally wide.
    const float mortar = smoothstep(0.0f, 0.05f, fu) * smoothstep(0.0f, 0.05f, 1.0f - fu) *
                         smoothstep(0.0f, 0.1f, fv) * smoothstep(0.0f, 0.1f, 1.0f - fv);
    return mortar * (0.85f + 0.15f * fbm(u, v, 16, 3, 461));
  });
  Image img = relief(n, hf, [&](float u, float v, float h) {
    float fu, fv;
    const int id = brickAt(u, v, fu, fv);
    const float tint = 0.82f + 0.3f * latticeHash(id, 7, 462);
    Rgba brick = scale(mix(hex(0x7d7f85), hex(0xa2a3a6), fbm(u, v, 12, 3, 463)), tint);
    return mix(hex(0x4a4a48), brick, smoothstep(0.1f, 0.4f, h));
  }, 1.8f);
  addGrain(img, 0.03f, 464);
  return img;
}

Image houseWall() {
  const int n = 512;
  Image img(n, n);
  // Cream plaster between dark timber: a frame of posts, a rail and braces.
  img.fill([](float u, float v) {
    Rgba plaster = mix(hex(0xd8c9a8), hex(0xefe4c9), fbm(u, v, 8, 5, 471));
    plaster = mix(plaster, hex(0xb9a888), smoothstep(0.65f, 0.8f, fbm(u, v, 4, 3, 472)) * 0.5f);
    return plaster;
  });
  const Image timber = woodGrain(n, 473, hex(0x7a5535), hex(0x3e2818));
  // The parameter is auto so that any distance shape can be passed. Colour is looked up at the
  // pixel's own position, so the grain runs on from one beam to the next.
  auto beam = [&](auto sdf) {
    paint(img, sdf, [&](float px, float py) {
      return timber.at(static_cast<int>(px) % n, static_cast<int>(py) % n);
    });
  };
  for (float x : {16.0f, 256.0f + 16.0f}) {
    // A half height of 300 around 256 goes past the top and bottom, which keeps the rounded ends
    // out of the picture. The rails below do the same sideways.
    beam(roundBox(x, 256, 16, 300, 2));
  }
  for (float y : {20.0f, 300.0f}) {
    beam(roundBox(256, y, 300, 14, 2));
  }
  for (float x0 : {32.0f, 288.0f}) {
    // Braces rise to the right from just above the lower rail to just below the upper one, in the
    // bays to the right of each post.
    beam(capsule({x0 + 10, 290}, {x0 + 220, 34}, 10));
  }
  addGrain(img, 0.025f, 474);
  return img;
}

Image crate() {
  const int n = 512;
  const Image wood = woodGrain(n, 481, hex(0xc7995f), hex(0x8a5f35));
  Image img = wood;
  auto plank = [&](auto sdf, float darken) {
    paint(img, sdf, [&](float px, float py) {
      // Reading the wood with x and y swapped turns its grain a quarter against the face boards,
      // and the darkening sets the frame off further.
      return scale(wood.at(static_cast<int>(py) % n, static_cast<int>(px) % n), darken);
    });
  };
  // Board seams of the face.
  for (int i = 1; i < 5; ++i) {
    const float y = i * n / 5.0f;
    paintFlat(img, [y](float, float py) { return std::fabs(py - y) - 1.5f; }, hex(0x4a3420));
  }
  const float b = 46;  // frame width
  plank(roundBox(256, b / 2, 256, b / 2, 3), 0.8f);
  plank(roundBox(256, n - b / 2, 256, b / 2, 3), 0.8f);
  plank(roundBox(b / 2, 256, b / 2, 256, 3), 0.75f);
  plank(roundBox(n - b / 2, 256, b / 2, 256, 3), 0.75f);
  // The brace comes after the frame, so its round ends lie on top of two inner corners.
  plank(capsule({b, n - b}, {n - b, b}, 22), 0.7f);
  // Nails and an edge shadow.
  for (float x : {b / 2, n - b / 2})
    for (float y : {b / 2, n - b / 2})
      paintFlat(img, circle(x, y, 5), hex(0x3b3633));
  // Comes after all painting so that frame and nails are shaded too: 75 % brightness at the very
  // edge, full brightness about 15 px in.
  modulate(img, [](float u, float v) {
    const float e = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    return 0.75f + 0.25f * smoothstep(0.0f, 0.03f, e);
  });
  addGrain(img, 0.02f, 482);
  return img;
}

}  // namespace

// Stores the builders without running them. An entry already in the map under the same name is
// replaced. Builders that need arguments are wrapped in lambdas, which fix the colours and the
// seed.
void addBuiltRecipes(RecipeMap& m) {
  m[a::textureMetal] = brushedMetal;
  m[a::textureMetal3] = [] { return panels(501, hex(0x8a96a6), hex(0x48515e), 2, 0.0f); };
  m[a::textureMetalLeaking] = [] { return panels(511, hex(0xa5adb6), hex(0x5d6670), 2, 0.9f); };
  m[a::textureMetalCircular] = circularMetal;
  m[a::textureMetalPlates] = treadPlate;
  m[a::textureMetalDarkScratches] = darkScratches;
  m[a::textureBarrel] = barrel;
  m[a::textureBoardCardRed] = [] { return circuitBoard(hex(0x8e1f1f), 521); };
  m[a::textureBoardCardGreen] = [] { return circuitBoard(hex(0x1f6e35), 531); };
  m[a::textureStoneGray] = cobbles;
  m[a::textureBrickGray] = bricks;
  m[a::textureHouseMaison] = houseWall;
  m[a::textureCrate1] = crate;
}

}  // namespace tools::tex
