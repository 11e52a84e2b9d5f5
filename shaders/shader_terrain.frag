#version 120
#extension GL_ARB_shader_texture_lod : enable
// Texture 1 covers the faces that look up, texture 2 the steep sides; the
// top texture appears only between bottomRange and topRange (world height).
//
// A material whose layers share a texture gets the program with the reads
// of the same texels at the same place made once (each read is a large part
// of a pixel's cost in Mesa's software renderer, which cannot skip a read
// by a branch): TOP_IS_SIDE when texture 1 is texture 2, BASE_IS_TOP when
// texture 0 is texture 1 (framework/rendering/SharedTextureLayers.h).
//
// The side texture is read in a loop of as many rounds as a pixel needs
// planes: a face that shows only the top texture needs none of them (or
// only the plane seen from above, when that is the top). The software
// renderer runs a loop for a group of pixels until none needs another
// round, so a group of flat ground skips the side reads after the first
// round. Every read takes its gradients from outside the loop: in a loop
// that pixels of one quad leave at different rounds, a read's own gradient
// would be undefined on graphics hardware, and reads of one kind round
// their texture level alike. READ_EVERY_PLANE makes every pixel read every
// plane (to check that the skipping changes no pixel); so does a driver
// without explicit gradients.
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

#if defined(GL_ARB_shader_texture_lod) && !defined(READ_EVERY_PLANE)
#define SKIP_PLANES
#endif
#ifdef GL_ARB_shader_texture_lod
#define READ(map, place, placeDx, placeDy) texture2DGradARB(map, place, placeDx, placeDy)
#else
#define READ(map, place, placeDx, placeDy) texture2D(map, place)
#endif

void main()
{
    vec3 normal = normalize(worldNormal);
    vec3 weights = abs(normal);
    weights /= (weights.x + weights.y + weights.z);
    vec3 position = worldPosition * 0.25;
    float inRange = step(bottomRange, worldPosition.y) * step(worldPosition.y, topRange);
    float upness = smoothstep(0.55, 0.8, normal.y) * inRange;
    // Triplanar: texture 2 projected along each axis, weighted by the
    // normal; the projection from above first, as the top may be that read.
#if !defined(SKIP_PLANES)
    float planes = 3.0;
#elif defined(TOP_IS_SIDE)
    float planes = upness < 1.0 ? 3.0 : 1.0;
#else
    float planes = upness < 1.0 ? 3.0 : 0.0;
#endif
    vec3 dx = dFdx(position);
    vec3 dy = dFdy(position);
    vec4 sideFromAbove = vec4(0.0);
    vec4 side = vec4(0.0);
    for (float plane = 0.0; plane < planes; plane += 1.0) {
        vec2 place = plane < 0.5 ? position.xz : (plane < 1.5 ? position.zy : position.xy);
        float weight = plane < 0.5 ? weights.y : (plane < 1.5 ? weights.x : weights.z);
        vec2 placeDx = plane < 0.5 ? dx.xz : (plane < 1.5 ? dx.zy : dx.xy);
        vec2 placeDy = plane < 0.5 ? dy.xz : (plane < 1.5 ? dy.zy : dy.xy);
        vec4 texel = READ(myTexture2, place, placeDx, placeDy);
        if (plane < 0.5)
            sideFromAbove = texel;
        side += texel * weight;
    }
#ifdef TOP_IS_SIDE
    vec4 top = sideFromAbove;
#else
    vec4 top = READ(myTexture1, position.xz, dx.xz, dy.xz);
#endif
#ifdef BASE_IS_TOP
    vec4 base = top;
#else
    vec4 base = READ(myTexture0, position.xz, dx.xz, dy.xz);
#endif
    vec4 colour = mix(side, top, upness);
    colour = mix(colour, base, 0.15);
    float shade = 0.5 + 0.5 * diffuse;
    if (ambientLightEnabled < 0.5)
        shade = 1.0;
    gl_FragColor = vec4(colour.rgb * shade, blend);
}
