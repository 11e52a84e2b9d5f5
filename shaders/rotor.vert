#version 120
// A depth pre-pass (game/graphics/DepthPrepass.cpp) places corners
// through ftransform() as well: both must give the very same depth.
invariant gl_Position;
// A spinning blade: texture coordinates turn fast about the centre.
uniform float time;
varying vec2 uv;

void main()
{
    float angle = time * 12.0;
    vec2 centred = gl_MultiTexCoord0.xy - vec2(0.5);
    uv = vec2(cos(angle) * centred.x - sin(angle) * centred.y,
              sin(angle) * centred.x + cos(angle) * centred.y) + vec2(0.5);
    gl_Position = ftransform();
}
