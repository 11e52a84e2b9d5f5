#version 120
// A depth pre-pass (game/graphics/DepthPrepass.cpp) places corners
// through ftransform() as well: both must give the very same depth.
invariant gl_Position;
// A translucent sphere whose texture turns around its vertical axis.
uniform float time;
varying vec2 uv;
varying vec4 vertexColour;

void main()
{
    uv = gl_MultiTexCoord0.xy + vec2(time * 0.05, 0.0);
    vertexColour = gl_Color;
    gl_Position = ftransform();
}
