#version 120
// Clouds drift slowly across the sky dome.
uniform float time;
varying vec2 uv;

void main()
{
    uv = gl_MultiTexCoord0.xy + vec2(time * 0.002, time * 0.001);
    gl_Position = ftransform();
}
