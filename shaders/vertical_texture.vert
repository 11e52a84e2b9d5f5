#version 120
// A depth pre-pass (game/graphics/DepthPrepass.cpp) places corners
// through ftransform() as well: both must give the very same depth.
invariant gl_Position;
// Textured, lit surface: passes the first texture coordinate, the vertex
// colour and a diffuse term from the first light (eye space).
varying vec2 uv;
varying vec4 vertexColour;
varying float diffuse;

void main()
{
    vec4 eyePosition = gl_ModelViewMatrix * gl_Vertex;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec4 lightPosition = gl_LightSource[0].position;
    vec3 toLight = normalize(lightPosition.xyz - eyePosition.xyz * lightPosition.w);
    diffuse = max(dot(normal, toLight), 0.0);
    uv = gl_MultiTexCoord0.xy;
    vertexColour = gl_Color;
    gl_FogFragCoord = length(eyePosition.xyz);
    gl_Position = ftransform();
}
