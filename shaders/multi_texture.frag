#version 120
// Texture 0 as the base, texture 1 as a finer detail layer over it.
uniform sampler2D myTexture0;
uniform sampler2D myTexture1;
uniform float ambientLightEnabled;
uniform float dayFactor;
varying vec2 uv;
varying vec4 vertexColour;
varying float diffuse;

void main()
{
    vec4 base = texture2D(myTexture0, uv);
    vec4 detail = texture2D(myTexture1, uv * 3.0);
    float shade = 0.55 + 0.45 * diffuse;
    if (ambientLightEnabled > 0.5)
        shade *= dayFactor;
    vec3 colour = base.rgb * mix(vec3(1.0), detail.rgb * 1.6, 0.35);
    gl_FragColor = vec4(clamp(colour * shade, 0.0, 1.0), base.a * vertexColour.a);
}
