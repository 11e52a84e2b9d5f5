#version 120
// Blurs the glow image (ColorMapSampler, unit 0) into the 256 x 256 glow
// target: a 7 x 7 tent filter, brightened so the halo reaches past the node.
uniform sampler2D ColorMapSampler;
varying vec2 uv;

void main()
{
    const float texel = 1.0 / 256.0;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int y = -3; y <= 3; ++y) {
        for (int x = -3; x <= 3; ++x) {
            float weight = float(4 - abs(x)) * float(4 - abs(y));
            sum += texture2D(ColorMapSampler, uv + vec2(float(x), float(y)) * texel * 2.0) * weight;
            total += weight;
        }
    }
    gl_FragColor = clamp(sum / total * 2.0, 0.0, 1.0);
}
