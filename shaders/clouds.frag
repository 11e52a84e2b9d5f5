#version 120
// Bright parts of the texture become cloud; the alpha is tested against the
// material's reference, so thin parts vanish.
uniform sampler2D myTexture0;
uniform float dayFactor;
varying vec2 uv;

void main()
{
    vec4 texel = texture2D(myTexture0, uv);
    float cover = clamp(dot(texel.rgb, vec3(0.3, 0.59, 0.11)) * 1.2 - 0.2, 0.0, 1.0);
    gl_FragColor = vec4(vec3(0.95) * dayFactor, cover);
}
