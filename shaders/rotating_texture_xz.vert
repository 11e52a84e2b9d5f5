#version 120
// A depth pre-pass (game/graphics/DepthPrepass.cpp) places corners
// through ftransform() as well: both must give the very same depth.
invariant gl_Position;
// Texture coordinates taken from the object's x and z, turning with time:
// a pattern that swirls over flat tops.
uniform float time;
varying vec2 uv;

void main()
{
    float angle = time * 0.3;
    vec2 plane = gl_Vertex.xz * 0.5;
    uv = vec2(cos(angle) * plane.x - sin(angle) * plane.y,
              sin(angle) * plane.x + cos(angle) * plane.y) + vec2(0.5);
    gl_Position = ftransform();
}
