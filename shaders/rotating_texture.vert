#version 120
// A depth pre-pass (game/graphics/DepthPrepass.cpp) places corners
// through ftransform() as well: both must give the very same depth.
invariant gl_Position;
// Texture coordinates turn about the texture's centre as time goes on.
uniform float time;
varying vec2 uv;
varying float diffuse;

void main()
{
    float angle = time * 0.5;
    vec2 centred = gl_MultiTexCoord0.xy - vec2(0.5);
    uv = vec2(cos(angle) * centred.x - sin(angle) * centred.y,
              sin(angle) * centred.x + cos(angle) * centred.y) + vec2(0.5);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    diffuse = max(dot(normal, normalize(gl_LightSource[0].position.xyz)), 0.0);
    gl_Position = ftransform();
}
