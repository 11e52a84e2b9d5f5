#version 120
// Flames: the surface sways with time, more at the top.
uniform float time;
varying vec2 uv;
varying float height;

void main()
{
    vec4 position = gl_Vertex;
    height = clamp(position.y, 0.0, 2.0);
    position.x += sin(time * 7.0 + position.y * 3.0) * 0.05 * height;
    position.z += cos(time * 5.0 + position.y * 2.0) * 0.05 * height;
    uv = gl_MultiTexCoord0.xy + vec2(0.0, -time * 0.8);
    gl_Position = gl_ModelViewProjectionMatrix * position;
}
