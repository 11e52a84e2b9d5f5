#version 120
// Shows the layers one after the other, three times a second: an animation
// of up to four frames (a talking mouth uses layers 1 to 3).
uniform sampler2D myTexture0;
uniform sampler2D myTexture1;
uniform sampler2D myTexture2;
uniform sampler2D myTexture3;
uniform float time;
uniform float dayFactor;
varying vec2 uv;
varying float diffuse;

void main()
{
    float frame = mod(floor(time * 3.0), 4.0);
    vec4 texel = texture2D(myTexture0, uv);
    if (frame > 0.5 && frame < 1.5) texel = texture2D(myTexture1, uv);
    else if (frame > 1.5 && frame < 2.5) texel = texture2D(myTexture2, uv);
    else if (frame > 2.5) texel = texture2D(myTexture3, uv);
    gl_FragColor = vec4(texel.rgb * (0.6 + 0.4 * diffuse) * dayFactor, texel.a);
}
