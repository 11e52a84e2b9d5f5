#version 120
// Texture 0 shaded by the light and the time of day; the vertex alpha and the
// texture alpha make the surface translucent where the material blends.
uniform sampler2D myTexture0;
uniform float ambientLightEnabled;
uniform float dayFactor;
varying vec2 uv;
varying vec4 vertexColour;
varying float diffuse;

void main()
{
    vec4 texel = texture2D(myTexture0, uv);
    float shade = 0.55 + 0.45 * diffuse;
    if (ambientLightEnabled > 0.5)
        shade *= dayFactor;
    gl_FragColor = vec4(texel.rgb * shade, texel.a * vertexColour.a);
}
