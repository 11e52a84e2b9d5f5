#version 120
// Smooth clouds, made here rather than read from a texture: the dome's
// generated texture is noise at the size of a pixel, which drifting and
// the alpha test turned into flickering single-pixel specks. Value noise
// with smooth interpolation, four octaves, changes little from one pixel to
// the next and from one frame to the next.
//
// The material tests alpha against one half and does not blend, so a
// cloud's thin edge is painted in the sky's own colour (the day's clear
// colour, as Graphics makes it from the day factor) and the cloud grows out
// of it without a visible seam.
uniform float dayFactor;
varying vec3 direction;
varying vec2 drift;

// A lattice point's value in [0, 1). Plain arithmetic: sin() of large
// arguments loses its precision on some drivers and breaks into specks.
float lattice(vec2 p)
{
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

float valueNoise(vec2 p)
{
    vec2 cell = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    float a = lattice(cell);
    float b = lattice(cell + vec2(1.0, 0.0));
    float c = lattice(cell + vec2(0.0, 1.0));
    float d = lattice(cell + vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

float density(vec2 p)
{
    float sum = 0.0;
    float weight = 0.5;
    for (int octave = 0; octave < 4; ++octave) {
        sum += weight * valueNoise(p);
        p = p * 2.03 + vec2(17.13, 9.71);
        weight *= 0.5;
    }
    return sum / 0.9375;
}

void main()
{
    vec3 d = normalize(direction);
    // A curved layer: its coordinates stay bounded towards the horizon, so
    // the finest octave never becomes smaller than a pixel there.
    vec2 layer = d.xz / (max(d.y, 0.0) + 0.3) * 1.6 + drift;
    float horizon = smoothstep(-0.02, 0.08, d.y);
    float cover = smoothstep(0.42, 0.72, density(layer)) * horizon;

    vec3 sky = (vec3(75.0, 44.0, 51.0) * dayFactor + vec3(49.0, 29.0, 34.0)) / 255.0;
    vec3 cloud = mix(vec3(0.72, 0.75, 0.84), vec3(0.96, 0.97, 1.0), cover) * dayFactor;
    float edge = smoothstep(0.5, 0.8, cover);
    gl_FragColor = vec4(mix(sky, cloud, edge), cover);
}
