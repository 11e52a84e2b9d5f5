#version 120
// Bright, opaque parts of the texture become cloud; the alpha is tested
// against the material's reference, so thin parts vanish.
uniform sampler2D myTexture0;
uniform float dayFactor;
varying vec2 uv;

void main()
{
    vec4 texel = texture2D(myTexture0, uv);
    float cover = texel.a * smoothstep(0.25, 0.6, dot(texel.rgb, vec3(0.3, 0.59, 0.11)));
    gl_FragColor = vec4(mix(vec3(0.7, 0.72, 0.78), vec3(1.0), cover) * dayFactor, cover);
}
