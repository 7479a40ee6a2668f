#version 300 es
// Every full-screen effect in one pass; each one at 0 leaves the picture as it was.
precision highp float;
uniform sampler2D uScene;
uniform vec2 uScreen;
uniform float uTime;
uniform float uBlur;
uniform float uBloom;
uniform float uSurge;
uniform float uGlitch;
uniform float uCrt;
uniform float uEyelids;
in vec2 vUv;
out vec4 fragColor;

const vec3 kSurgeColor = vec3(0.24, 0.91, 1.0);

float Hash(float n) {
    return fract(sin(n * 12.9898) * 43758.5453);
}

vec3 Sample(vec2 uv, float lod) {
    return textureLod(uScene, clamp(uv, 0.0, 1.0), lod).rgb;
}

// Five taps on a mip level: smooth enough for a backdrop, and one pass.
vec3 Soft(vec2 uv, float lod) {
    vec2 step = exp2(lod) / uScreen;
    return (Sample(uv, lod) * 2.0 + Sample(uv + vec2(step.x, step.y), lod) + Sample(uv + vec2(-step.x, step.y), lod) +
            Sample(uv + vec2(step.x, -step.y), lod) + Sample(uv - step, lod)) / 6.0;
}

void main() {
    vec2 uv = vUv;
    vec2 fromMiddle = uv - 0.5;

    if (uCrt > 0.0) {
        // A gently curved glass.
        float bend = dot(fromMiddle, fromMiddle) * 0.12 * uCrt;
        uv = 0.5 + fromMiddle * (1.0 + bend);
    }
    if (uSurge > 0.0)
        uv = 0.5 + (uv - 0.5) * (1.0 - 0.06 * uSurge * (0.6 + 0.4 * sin(uTime * 9.0)));

    float split = 0.0;
    if (uGlitch > 0.0) {
        float band = floor(uv.y * 36.0) + floor(uTime * 14.0) * 7.0;
        float jolt = step(1.0 - 0.35 * uGlitch, Hash(band));
        uv.x += (Hash(band + 1.7) - 0.5) * 0.12 * uGlitch * jolt;
        split = 0.006 * uGlitch * (0.4 + jolt);
    }

    vec3 color;
    if (uBlur > 0.0)
        color = mix(Sample(uv, 0.0), Soft(uv, uBlur * 4.0), min(uBlur * 4.0, 1.0));
    else
        color = Sample(uv, 0.0);
    if (split > 0.0) {
        color.r = Sample(uv + vec2(split, 0.0), 0.0).r;
        color.b = Sample(uv - vec2(split, 0.0), 0.0).b;
    }

    if (uBloom > 0.0) {
        vec3 glow = Soft(uv, 3.0) * 0.6 + Soft(uv, 5.0) * 0.4;
        color += max(glow - 0.55, 0.0) * 2.2 * uBloom;
    }
    if (uSurge > 0.0) {
        float rim = smoothstep(0.15, 0.75, length(fromMiddle));
        color = mix(color, color * 0.6 + kSurgeColor * 0.55, uSurge * (0.25 + 0.55 * rim));
    }
    if (uCrt > 0.0) {
        float line = 0.82 + 0.18 * sin(gl_FragCoord.y * 3.14159);
        float vignette = 1.0 - dot(fromMiddle, fromMiddle) * 1.1;
        color = mix(color, color * line * vignette, uCrt);
        bool outside = uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0;
        color = outside ? vec3(0.0) : color;
    }
    if (uEyelids > 0.0) {
        // Two lids with curved edges meet in the middle at 1.
        float reach = uEyelids * (0.5 + 0.08 * (1.0 - 4.0 * fromMiddle.x * fromMiddle.x));
        float open = abs(vUv.y - 0.5);
        float lid = uEyelids >= 1.0 ? 1.0 : smoothstep(0.5 - reach - 0.02, 0.5 - reach + 0.02, open);
        color *= 1.0 - lid;
    }
    fragColor = vec4(color, 1.0);
}
