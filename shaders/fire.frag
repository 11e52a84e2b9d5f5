#version 120
// Scrolling texture turned into a yellow-to-red glow that flickers.
uniform sampler2D myTexture0;
uniform float time;
varying vec2 uv;
varying float height;

void main()
{
    vec4 texel = texture2D(myTexture0, uv);
    float heat = clamp(dot(texel.rgb, vec3(0.3, 0.59, 0.11)) * 1.4, 0.0, 1.0);
    float flicker = 0.85 + 0.15 * sin(time * 23.0);
    vec3 colour = mix(vec3(0.9, 0.15, 0.0), vec3(1.0, 0.9, 0.3), heat) * flicker;
    gl_FragColor = vec4(colour, 1.0);
}
