#version 120
// A depth pre-pass (game/graphics/DepthPrepass.cpp) places corners
// through ftransform() as well: both must give the very same depth.
invariant gl_Position;
// Terrain: world position and world normal for height bands and triplanar
// texturing, plus the first light's diffuse term.
uniform mat4 mTransWorld;
varying vec3 worldPosition;
varying vec3 worldNormal;
varying float diffuse;
varying float blend;

void main()
{
    worldPosition = (mTransWorld * gl_Vertex).xyz;
    worldNormal = normalize(mat3(mTransWorld) * gl_Normal);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec4 eyePosition = gl_ModelViewMatrix * gl_Vertex;
    vec4 lightPosition = gl_LightSource[0].position;
    vec3 toLight = normalize(lightPosition.xyz - eyePosition.xyz * lightPosition.w);
    diffuse = max(dot(normal, toLight), 0.0);
    blend = gl_Color.a;
    gl_FogFragCoord = length(eyePosition.xyz);
    gl_Position = ftransform();
}
