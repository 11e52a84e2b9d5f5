/*
 * Three vertex programs feed seven fragment programs: the depth one serves depth and white wash,
 * the shadow one its own partner, and the screen quad one modulate, add and copy. Uniform names
 * must match the strings in the callback classes, and the meaning of a slot must agree between the
 * two halves of a pair.
 */
#pragma once
// The effect handler's GLSL program texts. They run through the shader
// preprocessor first: SAMPLE_AMOUNT, SCREENX and SCREENY are replaced by
// numbers and "##ifdef ROUND_SPOTLIGHTS" blocks are kept when it is defined.
// Results travel between the stages in texture-coordinate slots.
namespace framework::irrlicht::effect_shaders {

// Slot 0 carries MaxD in x in place of clip.x, which saves the fragment programs a uniform of
// their own.
inline const char* const kDepthVertex = R"(#version 120
uniform mat4 mWorldViewProj;
uniform float MaxD;
void main()
{
    vec4 clip = mWorldViewProj * gl_Vertex;
    gl_Position = clip;
    gl_TexCoord[0] = vec4(MaxD, clip.y, clip.z, clip.w);
    gl_TexCoord[1].xy = gl_MultiTexCoord0.xy;
}
)";

// Depth is clip z over the far distance without the division by w, so it grows linearly: z = 50
// with MaxD = 200 stores 0.25, and 0.0625 in green.
inline const char* const kDepthFragment = R"(#version 120
void main()
{
    float depth = gl_TexCoord[0].z / gl_TexCoord[0].x;
    gl_FragColor = vec4(depth, depth * depth, 0.0, 0.0);
}
)";

// Alpha goes out unchanged so that the alpha test of the base material can drop the texel.
inline const char* const kAlphaDepthFragment = R"(#version 120
uniform sampler2D ColorMapSampler;
void main()
{
    float depth = gl_TexCoord[0].z / gl_TexCoord[0].x;
    float alpha = texture2D(ColorMapSampler, gl_TexCoord[1].xy).a;
    gl_FragColor = vec4(depth, depth * depth, 0.0, alpha);
}
)";

// White stands for full light. Alpha matters for the blended and alpha-tested bases.
inline const char* const kWhiteWashFragment = R"(#version 120
uniform sampler2D ColorMapSampler;
void main()
{
    float alpha = texture2D(ColorMapSampler, gl_TexCoord[1].xy).a;
    gl_FragColor = vec4(1.0, 1.0, 1.0, alpha);
}
)";

// Brightness becomes the blend weight: a pure red texel gives alpha 0.3, a black one 0 and leaves
// the light buffer as it was.
inline const char* const kLuminanceWhiteWashFragment = R"(#version 120
uniform sampler2D ColorMapSampler;
void main()
{
    vec4 texel = texture2D(ColorMapSampler, gl_TexCoord[1].xy);
    float luminance = clamp(0.3 * texel.r + 0.59 * texel.g + 0.11 * texel.b, 0.0, 1.0);
    gl_FragColor = vec4(1.0, 1.0, 1.0, luminance);
}
)";

// LightPos must be in object space, like gl_Vertex and gl_Normal. The last value of slot 1 is the
// width of one shadow map texel.
inline const char* const kShadowVertex = R"(#version 120
uniform mat4 mWorldViewProj;
uniform mat4 mWorldViewProj2;
uniform vec3 LightPos;
uniform float MaxD;
uniform float MAPRES;
void main()
{
    gl_Position = mWorldViewProj * gl_Vertex;
    vec4 lightClip = mWorldViewProj2 * gl_Vertex;
    vec3 lightDir = normalize(LightPos - gl_Vertex.xyz);
    gl_TexCoord[0] = lightClip;
    gl_TexCoord[1] = vec4(lightClip.z, dot(normalize(gl_Normal), lightDir), MaxD, 1.0 / MAPRES);
}
)";

// Counts how many of the first SAMPLE_AMOUNT offsets, 16 at most, find a caster nearer to the
// light. With z = 50 and MaxD = 200 the compared depth is 0.248; the 0.002 keeps a surface stored
// at 0.25 from shadowing itself, while a caster at z = 40 stores 0.2 and shadows it. One hit in 4
// leaves 0.75 of the light. The round spot is full up to r = 0.4, half at 0.45 and dark from 0.5.
inline const char* const kShadowFragment = R"(#version 120
uniform sampler2D ShadowMapSampler;
uniform vec4 LightColour;
void main()
{
    vec2 offsets[16];
    offsets[0] = vec2(0.0, 0.0);
    offsets[1] = vec2(0.0, 1.0);
    offsets[2] = vec2(1.0, 1.0);
    offsets[3] = vec2(-1.0, -1.0);
    offsets[4] = vec2(-2.0, 0.0);
    offsets[5] = vec2(0.0, -2.0);
    offsets[6] = vec2(2.0, -2.0);
    offsets[7] = vec2(-2.0, 2.0);
    offsets[8] = vec2(3.0, 0.0);
    offsets[9] = vec2(0.0, 3.0);
    offsets[10] = vec2(3.0, 3.0);
    offsets[11] = vec2(-3.0, -3.0);
    offsets[12] = vec2(-4.0, 0.0);
    offsets[13] = vec2(0.0, -4.0);
    offsets[14] = vec2(4.0, -4.0);
    offsets[15] = vec2(-4.0, 4.0);

    vec4 S = gl_TexCoord[0];
    vec4 M = gl_TexCoord[1];
    vec2 uv = S.xy / S.w / 2.0 + vec2(0.5, 0.5);
    float r = length(uv - vec2(0.5, 0.5));
    vec4 colour = vec4(0.0, 0.0, 0.0, 0.0);
    if (S.z - 0.01 > 0.0 && S.z + 0.01 < M.z) {
        float depth = M.x / M.z - 0.002;
        float shadowed = 0.0;
        for (int i = 0; i < SAMPLE_AMOUNT; ++i) {
            if (texture2D(ShadowMapSampler, uv + offsets[i] * M.w).r <= depth)
                shadowed += 1.0;
        }
        float light = 1.0 - shadowed / float(SAMPLE_AMOUNT);
        colour = LightColour * light * M.y;
##ifdef ROUND_SPOTLIGHTS
        colour *= clamp(5.0 - 10.0 * r, 0.0, 1.0);
##endif
    }
    gl_FragColor = colour;
}
)";

// Corner 0 is top left: x = -1, y = 1 gives uv = (0, 1) and v = 0, which selects LineStarts0. v is
// flipped because the rays are listed from the top down.
inline const char* const kScreenQuadVertex = R"(#version 120
uniform float screenX;
uniform float screenY;
uniform vec3 LineStarts0;
uniform vec3 LineStarts1;
uniform vec3 LineStarts2;
uniform vec3 LineStarts3;
uniform vec3 LineEnds0;
uniform vec3 LineEnds1;
uniform vec3 LineEnds2;
uniform vec3 LineEnds3;
void main()
{
    gl_Position = vec4(gl_Vertex.x, gl_Vertex.y, 0.0, 1.0);
    vec2 uv = vec2(1.0 + gl_Vertex.x, 1.0 + gl_Vertex.y) * 0.5;
    gl_TexCoord[0].xy = uv;
    float v = 1.0 - uv.y;
    gl_TexCoord[1].xyz = mix(mix(LineStarts0, LineStarts1, uv.x), mix(LineStarts2, LineStarts3, uv.x), v);
    gl_TexCoord[2].xyz = mix(mix(LineEnds0, LineEnds1, uv.x), mix(LineEnds2, LineEnds3, uv.x), v);
    gl_TexCoord[3].xy = vec2(screenX, screenY);
}
)";

// Light values of 1 leave the scene as it is, 0 makes it black.
inline const char* const kModulateFragment = R"(#version 120
uniform sampler2D ColorMapSampler;
uniform sampler2D ScreenMapSampler;
void main()
{
    gl_FragColor = texture2D(ColorMapSampler, gl_TexCoord[0].xy) * texture2D(ScreenMapSampler, gl_TexCoord[0].xy);
}
)";

inline const char* const kAddFragment = R"(#version 120
uniform sampler2D ColorMapSampler;
uniform sampler2D ScreenMapSampler;
void main()
{
    gl_FragColor = clamp(texture2D(ColorMapSampler, gl_TexCoord[0].xy) +
                         texture2D(ScreenMapSampler, gl_TexCoord[0].xy), 0.0, 1.0);
}
)";

// Plain copy; the adding is done by the blending of the material it is registered with.
inline const char* const kCopyFragment = R"(#version 120
uniform sampler2D ColorMapSampler;
void main()
{
    gl_FragColor = texture2D(ColorMapSampler, gl_TexCoord[0].xy);
}
)";

}  // namespace framework::irrlicht::effect_shaders
