#version 120
// A depth pre-pass (game/graphics/DepthPrepass.cpp) places corners
// through ftransform() as well: both must give the very same depth.
invariant gl_Position;
varying vec2 uv;
varying float diffuse;

void main()
{
    uv = gl_MultiTexCoord0.xy;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    diffuse = max(dot(normal, normalize(gl_LightSource[0].position.xyz)), 0.0);
    gl_Position = ftransform();
}
