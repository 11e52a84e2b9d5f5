#version 120
// As shader_terrain, with a soft band of texture 3 in the upper half of
// levelBottom .. levelTop (world height): an oil or water line in the rock.
// TOP_IS_SIDE, BASE_IS_TOP as there; LEVEL_IS_SIDE when texture 3 is
// texture 2.
uniform sampler2D myTexture0;
uniform sampler2D myTexture1;
uniform sampler2D myTexture2;
uniform sampler2D myTexture3;
uniform float ambientLightEnabled;
uniform float topRange;
uniform float bottomRange;
uniform float levelTop;
uniform float levelBottom;
varying vec3 worldPosition;
varying vec3 worldNormal;
varying float diffuse;
varying float blend;

// How much of the level line shows at a height: none in the lower half of
// [levelBottom, levelTop], fading in above its middle and out again just
// below levelTop. Within one cell above levelBottom the triangles that cross
// it carry the level material, which has no line: a line reaching down
// there ended at that seam in a sharp step, which at the start height ran
// across every wall at the player's eye level.
float levelLine(float y)
{
    float quarter = (levelTop - levelBottom) * 0.25;
    float middle = levelBottom + 2.0 * quarter;
    return smoothstep(middle, middle + quarter, y) * (1.0 - smoothstep(levelTop - 0.5 * quarter, levelTop, y));
}

vec4 triplanar(sampler2D map, vec3 position, vec3 weights)
{
    return texture2D(map, position.zy) * weights.x + texture2D(map, position.xz) * weights.y +
           texture2D(map, position.xy) * weights.z;
}

void main()
{
    vec3 weights = abs(normalize(worldNormal));
    weights /= (weights.x + weights.y + weights.z);
    vec3 position = worldPosition * 0.25;
    vec4 sideFromAbove = texture2D(myTexture2, position.xz);
    vec4 side = texture2D(myTexture2, position.zy) * weights.x + sideFromAbove * weights.y +
                texture2D(myTexture2, position.xy) * weights.z;
#ifdef TOP_IS_SIDE
    vec4 top = sideFromAbove;
#else
    vec4 top = texture2D(myTexture1, position.xz);
#endif
#ifdef LEVEL_IS_SIDE
    vec4 level = side;
#else
    vec4 level = triplanar(myTexture3, position, weights);
#endif
#ifdef BASE_IS_TOP
    vec4 base = top;
#else
    vec4 base = texture2D(myTexture0, position.xz);
#endif
    float inRange = step(bottomRange, worldPosition.y) * step(worldPosition.y, topRange);
    float upness = smoothstep(0.55, 0.8, normalize(worldNormal).y) * inRange;
    vec4 colour = mix(side, top, upness);
    colour = mix(colour, level, levelLine(worldPosition.y) * 0.8);
    colour = mix(colour, base, 0.1);
    float shade = 0.5 + 0.5 * diffuse;
    if (ambientLightEnabled < 0.5)
        shade = 1.0;
    gl_FragColor = vec4(colour.rgb * shade, blend);
}
