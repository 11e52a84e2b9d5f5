#version 120
// Texture 1 covers the faces that look up, texture 2 the steep sides; the
// top texture appears only between bottomRange and topRange (world height).
//
// A material whose layers share a texture gets the program with the reads
// of the same texels at the same place made once (each read is a large part
// of a pixel's cost in Mesa's software renderer, which cannot skip a read
// by a branch): TOP_IS_SIDE when texture 1 is texture 2, BASE_IS_TOP when
// texture 0 is texture 1 (framework/rendering/SharedTextureLayers.h).
uniform sampler2D myTexture0;
uniform sampler2D myTexture1;
uniform sampler2D myTexture2;
uniform float ambientLightEnabled;
uniform float topRange;
uniform float bottomRange;
varying vec3 worldPosition;
varying vec3 worldNormal;
varying float diffuse;
varying float blend;

void main()
{
    vec3 weights = abs(normalize(worldNormal));
    weights /= (weights.x + weights.y + weights.z);
    vec3 position = worldPosition * 0.25;
    // Triplanar: texture 2 projected along each axis, weighted by the normal.
    vec4 sideFromAbove = texture2D(myTexture2, position.xz);
    vec4 side = texture2D(myTexture2, position.zy) * weights.x + sideFromAbove * weights.y +
                texture2D(myTexture2, position.xy) * weights.z;
#ifdef TOP_IS_SIDE
    vec4 top = sideFromAbove;
#else
    vec4 top = texture2D(myTexture1, position.xz);
#endif
#ifdef BASE_IS_TOP
    vec4 base = top;
#else
    vec4 base = texture2D(myTexture0, position.xz);
#endif
    float inRange = step(bottomRange, worldPosition.y) * step(worldPosition.y, topRange);
    float upness = smoothstep(0.55, 0.8, normalize(worldNormal).y) * inRange;
    vec4 colour = mix(side, top, upness);
    colour = mix(colour, base, 0.15);
    float shade = 0.5 + 0.5 * diffuse;
    if (ambientLightEnabled < 0.5)
        shade = 1.0;
    gl_FragColor = vec4(colour.rgb * shade, blend);
}
