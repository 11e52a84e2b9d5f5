#version 120
// Layer 1 on top, layer 2 on the sides, layer 0 mixed in along the seams.
uniform sampler2D myTexture0;
uniform sampler2D myTexture1;
uniform sampler2D myTexture2;
uniform float ambientLightEnabled;
varying vec3 position0;
varying vec3 position1;
varying vec3 position2;
varying vec3 worldNormal;
varying float diffuse;
varying float blend;

void main()
{
    vec3 n = normalize(worldNormal);
    vec3 weights = abs(n);
    weights /= (weights.x + weights.y + weights.z);
    vec4 side = texture2D(myTexture2, position2.zy) * weights.x + texture2D(myTexture2, position2.xy) * weights.z +
                texture2D(myTexture2, position2.xz) * weights.y;
    vec4 top = texture2D(myTexture1, position1.xz);
    vec4 seam = texture2D(myTexture0, position0.xz);
    float upness = smoothstep(0.5, 0.85, n.y);
    vec4 colour = mix(side, top, upness);
    colour = mix(colour, seam, (1.0 - abs(upness * 2.0 - 1.0)) * 0.6);
    float shade = 0.5 + 0.5 * diffuse;
    if (ambientLightEnabled < 0.5)
        shade = 1.0;
    gl_FragColor = vec4(colour.rgb * shade, blend);
}
