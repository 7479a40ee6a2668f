#version 300 es
// Window pixels with y down in; clip space out.
uniform vec2 uScreen;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aTint;
layout(location = 3) in vec4 aGlow;
out vec2 vTexel;
out vec4 vTint;
out vec4 vGlow;

void main() {
    vTexel = aTexel;
    vTint = aTint;
    vGlow = aGlow;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
