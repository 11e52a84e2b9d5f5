#version 120
uniform sampler2D myTexture0;
uniform float dayFactor;
varying vec2 uv;
varying float diffuse;

void main()
{
    vec4 texel = texture2D(myTexture0, uv);
    gl_FragColor = vec4(texel.rgb * (0.6 + 0.4 * diffuse) * dayFactor, texel.a);
}
