#version 300 es
// Premultiplied texels: tinted, then flashed by as much as their own cover.
precision mediump float;
uniform sampler2D uAtlas;
in vec2 vTexel;
in vec4 vTint;
in vec4 vGlow;
out vec4 fragColor;

void main() {
    vec4 texel = texture(uAtlas, vTexel);
    fragColor = texel * vTint + texel.a * vGlow;
}
