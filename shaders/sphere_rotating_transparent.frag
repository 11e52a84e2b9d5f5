#version 120
uniform sampler2D myTexture0;
uniform float time;
varying vec2 uv;
varying vec4 vertexColour;

void main()
{
    vec4 texel = texture2D(myTexture0, uv);
    float pulse = 0.75 + 0.25 * sin(time * 2.0);
    gl_FragColor = vec4(texel.rgb, texel.a * vertexColour.a * pulse);
}
