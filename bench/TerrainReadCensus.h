#pragma once

// A census of the terrain's texture reads: programs drawn in place of the
// game's two terrain programs (with the same shared-layer names) that paint
// each pixel with how many texture reads the game's program makes there,
// how many of them its picture needs, and which program it is. Their
// tests (upness, the level line) follow shaders/shader_terrain.frag and
// shaders/shader_terrain_vertical_level.frag and must change with them.
//
// A pixel is painted 16 x made + 5 in red, 16 x needed + 5 in green, and
// 69 (shader_terrain) or 133 (the level program) in blue, so that a pixel
// the census did not paint (the sky, a model) is told apart. Counts are per
// pixel: where the game's program skips reads for a group of pixels, the
// group reads as much as its pixel that needs most, which the census does
// not add.

#include <cstdint>

namespace bench {

inline constexpr const char* kTerrainCensusName = "terrain_read_census";
inline constexpr const char* kLevelTerrainCensusName = "terrain_read_census_level";

// What both census programs share: the same upness as the game's programs,
// and the colour.
#define TARVOK_CENSUS_COMMON                                                                    \
  "#version 120\n"                                                                              \
  "uniform float topRange;\n"                                                                   \
  "uniform float bottomRange;\n"                                                                \
  "varying vec3 worldPosition;\n"                                                               \
  "varying vec3 worldNormal;\n"                                                                 \
  "float upnessHere()\n"                                                                        \
  "{\n"                                                                                         \
  "    float inRange = step(bottomRange, worldPosition.y) * step(worldPosition.y, topRange);\n" \
  "    return smoothstep(0.55, 0.8, normalize(worldNormal).y) * inRange;\n"                     \
  "}\n"                                                                                         \
  "vec4 census(float made, float needed, float program)\n"                                      \
  "{\n"                                                                                         \
  "    return vec4(16.0 * made + 5.0, 16.0 * needed + 5.0, program, 255.0) / 255.0;\n"          \
  "}\n"                                                                                         \
  "// The top texture where it shows or is the base; none where the side's\n"                   \
  "// plane from above, read anyway, is the top.\n"                                             \
  "float neededTop(float upness, float side)\n"                                                 \
  "{\n"                                                                                         \
  "#ifdef BASE_IS_TOP\n"                                                                        \
  "    float top = 1.0;\n"                                                                      \
  "#else\n"                                                                                     \
  "    float top = upness > 0.0 ? 1.0 : 0.0;\n"                                                 \
  "#endif\n"                                                                                    \
  "#ifdef TOP_IS_SIDE\n"                                                                        \
  "    if (side > 0.0) top = 0.0;\n"                                                            \
  "#endif\n"                                                                                    \
  "    return top;\n"                                                                           \
  "}\n"                                                                                         \
  "float baseReads()\n"                                                                         \
  "{\n"                                                                                         \
  "#ifdef BASE_IS_TOP\n"                                                                        \
  "    return 0.0;\n"                                                                           \
  "#else\n"                                                                                     \
  "    return 1.0;\n"                                                                           \
  "#endif\n"                                                                                    \
  "}\n"

// shader_terrain: the side's planes in a loop (none, or only the plane from
// above when that is the top, where a pixel shows only the top), then the
// top and the base unless shared.
inline constexpr const char* kTerrainCensusFragment = TARVOK_CENSUS_COMMON R"(
void main()
{
    float upness = upnessHere();
#ifdef TOP_IS_SIDE
    float made = upness < 1.0 ? 3.0 : 1.0;
#else
    float made = (upness < 1.0 ? 3.0 : 0.0) + 1.0;
#endif
    made += baseReads();
    float side = upness < 1.0 ? 3.0 : 0.0;
    gl_FragColor = census(made, side + neededTop(upness, side) + baseReads(), 69.0);
}
)";

// shader_terrain_vertical_level: every read, every pixel; the level line's
// three reads are needed only where the line shows (where it is the side
// texture, they make the side's reads needed there).
inline constexpr const char* kLevelTerrainCensusFragment = TARVOK_CENSUS_COMMON R"(
uniform float levelTop;
uniform float levelBottom;
float levelLine(float y)
{
    float quarter = (levelTop - levelBottom) * 0.25;
    float middle = levelBottom + 2.0 * quarter;
    return smoothstep(middle, middle + quarter, y) * (1.0 - smoothstep(levelTop - 0.5 * quarter, levelTop, y));
}
void main()
{
    float upness = upnessHere();
    bool line = levelLine(worldPosition.y) > 0.0;
    float made = 3.0 + baseReads();
#ifndef TOP_IS_SIDE
    made += 1.0;
#endif
    float side = upness < 1.0 ? 3.0 : 0.0;
#ifdef LEVEL_IS_SIDE
    if (line) side = 3.0;
    float level = 0.0;
#else
    made += 3.0;
    float level = line ? 3.0 : 0.0;
#endif
    gl_FragColor = census(made, side + neededTop(upness, side) + level + baseReads(), 133.0);
}
)";

#undef TARVOK_CENSUS_COMMON

// Sums of a census picture.
struct ReadCensus {
  double pixels = 0.0;         // every pixel of the picture
  double terrainPixels = 0.0;  // painted by a census program
  double levelPixels = 0.0;    // of those, by the level program's
  double made = 0.0;           // reads the game's programs make, summed
  double needed = 0.0;         // reads their picture needs, summed

  // `argb` as Irrlicht reads a pixel: alpha, red, green, blue from the top.
  void add(std::uint32_t argb) {
    pixels += 1.0;
    const std::uint32_t red = (argb >> 16) & 0xff, green = (argb >> 8) & 0xff, blue = argb & 0xff;
    if ((red & 15) != 5 || (green & 15) != 5 || (blue != 69 && blue != 133)) return;
    terrainPixels += 1.0;
    if (blue == 133) levelPixels += 1.0;
    made += red >> 4;
    needed += green >> 4;
  }
};

}  // namespace bench
