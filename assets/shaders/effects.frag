#version 300 es
// Every full-screen effect in one pass; each one at 0 leaves the picture as it was. The renderer builds the pass with
// only the effects that are on (WITH_BLUR ... WITH_EYELIDS), since a software driver runs every branch of a shader.
// With WITH_GLOW_PASS it draws only the bloom's glow, into a small target that the full pass reads as uGlow.
precision highp float;
uniform sampler2D uScene;
uniform sampler2D uGlow;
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

#if defined(WITH_BLUR) || defined(WITH_GLOW_PASS)
// A ring of taps on a mip level, turned a little from pixel to pixel: smooth enough for a backdrop, and one pass.
vec3 Soft(vec2 uv, float lod) {
    vec2 reach = exp2(lod) / uScreen;
    float turn = Hash(dot(gl_FragCoord.xy, vec2(1.0, 57.0))) * 0.785;
    vec3 sum = Sample(uv, lod);
    for (int tap = 0; tap < 8; ++tap) {
        float angle = float(tap) * 0.785 + turn;
        sum += Sample(uv + vec2(cos(angle), sin(angle)) * reach, lod);
    }
    return sum / 9.0;
}
#endif

float Luma(vec3 color) {
    return dot(color, vec3(0.299, 0.587, 0.114));
}

void main() {
#ifdef WITH_GLOW_PASS
    // What is bright spills light around it. Kept below 1 here, and strengthened where it is added.
    vec3 glow = Soft(vUv, 2.5) * 0.5 + Soft(vUv, 4.5) * 0.5;
    fragColor = vec4(glow * smoothstep(0.1, 0.6, Luma(glow)), 1.0);
    return;
#endif
    vec2 uv = vUv;
    vec2 fromMiddle = uv - 0.5;

#ifdef WITH_CRT
    if (uCrt > 0.0) {
        // A gently curved glass.
        float bend = dot(fromMiddle, fromMiddle) * 0.12 * uCrt;
        uv = 0.5 + fromMiddle * (1.0 + bend);
    }
#endif
#ifdef WITH_SURGE
    if (uSurge > 0.0)
        uv = 0.5 + (uv - 0.5) * (1.0 - 0.06 * uSurge * (0.6 + 0.4 * sin(uTime * 9.0)));
#endif

    float split = 0.0;
#ifdef WITH_GLITCH
    if (uGlitch > 0.0) {
        float band = floor(uv.y * 36.0) + floor(uTime * 14.0) * 7.0;
        float jolt = step(1.0 - 0.35 * uGlitch, Hash(band));
        uv.x += (Hash(band + 1.7) - 0.5) * 0.12 * uGlitch * jolt;
        split = 0.006 * uGlitch * (0.4 + jolt);
    }
#endif

    vec3 color;
#ifdef WITH_BLUR
    if (uBlur > 0.0)
        color = mix(Sample(uv, 0.0), Soft(uv, uBlur * 4.0), min(uBlur * 4.0, 1.0));
    else
#endif
        color = Sample(uv, 0.0);
    if (split > 0.0) {
        color.r = Sample(uv + vec2(split, 0.0), 0.0).r;
        color.b = Sample(uv - vec2(split, 0.0), 0.0).b;
    }

#ifdef WITH_BLOOM
    if (uBloom > 0.0)
        color += texture(uGlow, clamp(uv, 0.0, 1.0)).rgb * 2.4 * uBloom;
#endif
#ifdef WITH_SURGE
    if (uSurge > 0.0) {
        float rim = smoothstep(0.15, 0.75, length(fromMiddle));
        color = mix(color, color * 0.6 + kSurgeColor * 0.55, uSurge * (0.25 + 0.55 * rim));
    }
#endif
#ifdef WITH_CRT
    if (uCrt > 0.0) {
        float line = 0.82 + 0.18 * sin(gl_FragCoord.y * 3.14159);
        float vignette = 1.0 - dot(fromMiddle, fromMiddle) * 1.1;
        color = mix(color, color * line * vignette, uCrt);
        // The glass's rounded rim, soft over a pixel or two, so that its curve shows no steps.
        vec2 halfSize = uScreen * 0.5;
        float radius = uScreen.y * 0.05 * uCrt;
        vec2 reach = abs(uv - 0.5) * uScreen - (halfSize - radius);
        float rim = length(max(reach, 0.0)) + min(max(reach.x, reach.y), 0.0) - radius;
        color *= 1.0 - smoothstep(-1.5, 0.5, rim);
    }
#endif
#ifdef WITH_EYELIDS
    if (uEyelids > 0.0) {
        // Two lids with curved edges, open widest in the middle, meet at 1.
        float reach = uEyelids * 0.64 - 0.12 * (1.0 - 4.0 * fromMiddle.x * fromMiddle.x);
        float open = abs(vUv.y - 0.5);
        float lid = uEyelids >= 1.0 ? 1.0 : smoothstep(0.5 - reach - 0.015, 0.5 - reach + 0.015, open);
        color *= 1.0 - lid;
    }
#endif
    fragColor = vec4(color, 1.0);
}
