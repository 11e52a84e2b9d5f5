#version 120
uniform sampler2D myTexture0;
uniform float dayFactor;
varying vec2 uv;

void main()
{
    vec4 texel = texture2D(myTexture0, uv);
    gl_FragColor = vec4(texel.rgb * max(dayFactor, 0.5), texel.a);
}
