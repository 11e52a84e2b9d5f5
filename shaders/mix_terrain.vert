#version 120
// A depth pre-pass (game/graphics/DepthPrepass.cpp) places corners
// through ftransform() as well: both must give the very same depth.
invariant gl_Position;
// Mixing terrain: each layer gets its own texture scale (scale0..scale2),
// applied here so the fragment program only samples.
uniform mat4 mTransWorld;
uniform float scale0;
uniform float scale1;
uniform float scale2;
varying vec3 position0;
varying vec3 position1;
varying vec3 position2;
varying vec3 worldNormal;
varying float diffuse;
varying float blend;

void main()
{
    vec3 worldPosition = (mTransWorld * gl_Vertex).xyz;
    position0 = worldPosition * scale0;
    position1 = worldPosition * scale1;
    position2 = worldPosition * scale2;
    worldNormal = normalize(mat3(mTransWorld) * gl_Normal);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    diffuse = max(dot(normal, normalize(gl_LightSource[0].position.xyz)), 0.0);
    blend = gl_Color.a;
    gl_Position = ftransform();
}
