#version 120
// Small objects: texture 0 repeated four times across the surface so that
// its grain stays fine on little meshes.
uniform sampler2D myTexture0;
uniform float ambientLightEnabled;
uniform float dayFactor;
varying vec2 uv;
varying vec4 vertexColour;
varying float diffuse;

void main()
{
    vec4 texel = texture2D(myTexture0, uv * 4.0);
    float shade = 0.55 + 0.45 * diffuse;
    if (ambientLightEnabled > 0.5)
        shade *= dayFactor;
    gl_FragColor = vec4(texel.rgb * shade, texel.a * vertexColour.a);
}
