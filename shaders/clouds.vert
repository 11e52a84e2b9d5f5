#version 120
// A depth pre-pass (game/graphics/DepthPrepass.cpp) places corners
// through ftransform() as well: both must give the very same depth.
invariant gl_Position;
// The sky dome's clouds: a cloud layer high above the player. Each vertex
// passes its direction from the dome's centre (the player); the fragment
// program finds where that direction meets the layer. The layer drifts with
// the program clock.
uniform float time;
varying vec3 direction;
varying vec2 drift;

void main()
{
    direction = gl_Vertex.xyz;
    drift = vec2(time * 0.004, time * 0.0017);
    gl_Position = ftransform();
}
