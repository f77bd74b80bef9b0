/*
 * Holds the GLSL text of the scene's lit, depth and sky programs as string pieces and joins them
 * into complete vertex and fragment shaders. Each function starts with the common prelude, adds
 * the noise and atmosphere pieces its stage calls, and ends with the stage's own main. GLSL needs
 * a function declared before it is used, so noise goes before atmosphere and both before main.
 * Uniform names and attribute locations are a contract with SceneRenderer.cpp, where a name is
 * only a string and a mismatch does not show when the C++ is compiled.
 */
#include "engine/render/gl/SceneShaders.h"

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

namespace {

// Has to stay first in every shader: GLSL allows nothing but comments and blank space ahead of a
// #version directive.
constexpr const char* kVersion = kGlslPrelude;

// Value noise: smooth random hills of height 0 to 1, one a unit apart. In high precision even
// where a shader defaults to medium: the hash needs every bit.
constexpr const char* kNoise = R"(
highp float Hash(highp vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

highp float Noise(highp vec2 p) {
    highp vec2 i = floor(p);
    highp vec2 f = fract(p);
    highp vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

)";

// The sky seen in a direction, and how much fog hides a surface.
constexpr const char* kAtmosphere = R"(
uniform int uAtmosphere;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uNadir;
uniform vec4 uFog; // distance start, distance end, height top, height bottom
uniform vec3 uClouds;
uniform vec2 uCloudLayer; // height, cover
uniform float uStars;
uniform float uMountains; // the peaks' greatest height as the y of a direction; 0: none
uniform highp float uTime;

vec3 SkyColor(vec3 dir) {
    float y = clamp(dir.y, -1.0, 1.0);
    if (y >= 0.0) return mix(uHorizon, uZenith, smoothstep(0.0, 0.25, y) * 0.85 + y * 0.15);
    return mix(uHorizon, uNadir, smoothstep(0.0, 0.85, -y));
}

// The sky with what lies in it: the sea of clouds below, seen from `eye`. Drawn by the sky
// alone: fog fades surfaces into the plain sky colour, cheaper and close enough at a distance.
vec3 Backdrop(vec3 dir, vec3 eye) {
    vec3 color = SkyColor(dir);
    if (uMountains > 0.0 && dir.y > -0.02 && dir.y < uMountains) {
        // A ring of far peaks on the horizon, their ridges catching a little light.
        float a = atan(dir.z, dir.x);
        float ridge = uMountains * (0.45 + 0.25 * sin(a * 3.0 + 1.0) + 0.18 * sin(a * 7.0 + 2.0)
                                    + 0.08 * sin(a * 19.0));
        if (dir.y < ridge) {
            float lit = smoothstep(ridge - uMountains * 0.12, ridge, dir.y);
            color = mix(uHorizon * 0.5 + uNadir * 0.3, uHorizon * 0.85, lit * 0.7);
        }
    }
    if (uCloudLayer.y > 0.0 && dir.y < -0.02) {
        highp float t = (uCloudLayer.x - eye.y) / dir.y;
        highp vec2 p = (eye.xz + dir.xz * t) * 0.012 + vec2(uTime * 0.004, uTime * 0.0015);
        float n = Noise(p) * 0.65 + Noise(p * 2.7 + 7.1) * 0.35;
        float cloud = smoothstep(1.0 - uCloudLayer.y, 1.05 - uCloudLayer.y * 0.5, n);
        // Far clouds melt into the haze; the tops catch the light.
        float haze = 1.0 - smoothstep(-0.45, -0.06, dir.y);
        vec3 lit = mix(uNadir * 0.8, uClouds, 0.3 + 0.7 * smoothstep(0.45, 0.95, n));
        color = mix(color, lit, cloud * haze);
    }
    return color;
}

// Points of light on a grid of directions; below the horizon the grid rises slowly.
vec3 Stars(vec3 dir) {
    if (uStars <= 0.0) return vec3(0.0);
    highp vec3 c = dir * 70.0;
    if (dir.y < 0.0) c.y += uTime * 0.35;
    highp vec3 cell = floor(c);
    vec3 f = fract(c) - 0.5;
    float h = Hash(cell.xy + cell.z * 17.13);
    if (h < 0.93) return vec3(0.0);
    float h2 = Hash(cell.zy + 3.7);
    vec3 at = (vec3(h2, fract(h * 13.7), fract(h2 * 7.3)) - 0.5) * 0.5;
    float d = length(f - at);
    float twinkle = 0.55 + 0.45 * sin(uTime * (1.5 + h2 * 3.0) + h * 60.0);
    float glow = 1.0 - smoothstep(0.0, 0.12 + 0.1 * h2, d);
    glow = glow * glow * 1.6;
    return mix(vec3(0.75, 0.85, 1.0), vec3(1.0, 0.9, 0.8), h2) * glow * twinkle * uStars;
}

float FogAmount(vec3 world, float dist) {
    float far = smoothstep(uFog.x, uFog.y, dist);
    float deep = clamp((uFog.z - world.y) / max(uFog.z - uFog.w, 0.001), 0.0, 1.0);
    return max(far, deep * deep * (3.0 - 2.0 * deep));
}
)";

// Normals go through the inverse transpose so that they stay perpendicular to a surface scaled
// unevenly: a model scale of (2, 1, 1) multiplies them by (0.5, 1, 1). They are normalized only
// per pixel, since interpolation shortens them anyway. vLocal keeps the unscaled mesh position,
// which the ice patterns measure against. The glow pulse in vIce.y swings between 0.6 and 1.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform highp int uPattern; // highp in both stages, as GLSL ES asks of a shared uniform
uniform highp float uTime;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
out vec3 vLocal;
out vec2 vIce; // frost, glow pulse
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vLocal = aPosition;
    // The ice's frost varies slowly: worked out per vertex of a finely divided disc, it costs
    // next to nothing per pixel; so does the glow's pulse, the same all over.
    vIce = vec2(0.5, 1.0);
    if (uPattern == 1) {
        vIce = vec2(Noise(aPosition.xz * 0.35) * 0.65 + Noise(aPosition.xz * 0.9) * 0.35,
                    0.8 + 0.2 * sin(uTime * 4.0));
    }
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
in vec3 vLocal;
in vec2 vIce;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform int uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowDistance;
uniform float uShadowStrength;
uniform int uReceiveShadows;
uniform highp int uPattern; // 0 none, 1 ice disc, 2 ice wall
uniform float uPatternSize;
out vec4 fragColor;

float ShadowLight() {
    if (uShadows == 0 || uReceiveShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float dist = length(vWorld - uCameraPos);
    float fade = clamp((uShadowDistance - dist) / (uShadowDistance * 0.1 + 0.001), 0.0, 1.0);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z));
    return mix(1.0, lit * 0.25, fade);
}

// Ice on a disc: soft frost, a darker band towards the rim and the glow colour along the
// edge. Returns how much of the glow shows.
float IceDisc(inout vec3 base, inout float smoothness) {
    float r = length(vLocal.xz) / max(uPatternSize, 0.001);
    base *= 0.86 + 0.24 * vIce.x;
    smoothness *= 0.85 + 0.15 * vIce.x;
    // Darker, deeper ice towards the rim; the glow line sits on nearly dark ice so that its
    // colour shows instead of washing out to white.
    float band = smoothstep(0.8, 0.975, r);
    float line = smoothstep(0.962, 0.985, r);
    base = mix(base, base * vec3(0.42, 0.52, 0.78), band);
    base *= 1.0 - 0.8 * line;
    return (line * 0.9 + smoothstep(0.992, 1.0, r) * 0.5) * vIce.y;
}

// The side of the ice slab: clear near the top, deep blue lower down, the lip glowing.
float IceWall(inout vec3 base) {
    float y = clamp(vLocal.y / max(uPatternSize * 0.5, 0.001), -1.0, 1.0);
    base *= mix(0.3, 1.0, 0.5 + 0.5 * y);
    return smoothstep(0.72, 0.98, y);
}

void main() {
    vec3 base = uColor.rgb;
    vec3 emission = uEmission;
    float smoothness = uSmoothness;
    float glow = 1.0;
    if (uPattern == 1) glow = IceDisc(base, smoothness);
    else if (uPattern == 2) glow = IceWall(base);
    emission *= glow;
    vec3 toCamera = uCameraPos - vWorld;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 0.0001);
    vec3 color;
    if (uUnlit != 0) {
        color = base + emission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        float shadow = 1.0 - uShadowStrength * (1.0 - ShadowLight());
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, smoothness)) * smoothness
                     * step(0.0, ndl) * shadow;
        if (uPattern == 1) {
            // A broad sheen that slides over the ice as the camera moves.
            float sheen = max(dot(reflect(-v, n), l), 0.0);
            float sheen2 = sheen * sheen;
            specular += sheen2 * sheen2 * sheen * 0.22 * shadow;
        }
        float facing = max(dot(n, v), 0.0);
        float rim = pow(1.0 - facing, 3.0) * 0.35;
        color = base * (ambient + uLightColor * ndl * shadow) + uLightColor * specular + base * rim
                + emission;
        if (uAtmosphere != 0) {
            // Glossy surfaces mirror the sky, most at grazing angles (the far ice glows).
            float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
            vec3 sky = SkyColor(reflect(-v, n));
            color = mix(color, sky, clamp(fresnel * smoothness, 0.0, 1.0) * 0.8);
        }
    }
    if (uAtmosphere != 0) {
        color = mix(color, SkyColor(-v), FogAmount(vWorld, dist));
    }
    fragColor = vec4(color, uColor.a);
}
)";

// Reads only position and model matrix; location 1, the normal, is skipped but keeps its number so
// that both programs can use the same vertex arrays. The position must be computed as for vLight
// in the lit shader, or shadows would shift.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Empty because the depth is written without it and the shadow framebuffer has no colour to fill.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

// One triangle over the whole screen; no vertex data.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes the pixel's point on the far plane back to world space, divides by w to undo the
// perspective, and subtracts the camera to get a direction. Backdrop also needs the eye to meet
// the cloud layer: from height 10 looking down with dir.y = -0.5, a layer at -30 is reached at t =
// -40 / -0.5 = 80.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    fragColor = vec4(Backdrop(dir, uCameraPos) + Stars(dir), 1.0);
}
)";

} // namespace

// Needs the noise because the ice frost is worked out per vertex.
std::string LitVertexShader() {
    return std::string(kVersion) + kNoise + kLitVertex;
}
// Of the atmosphere piece only SkyColor and FogAmount are called here. Fog takes the stronger of
// distance and depth: with distances 50 to 150, a surface 100 away gets 0.5, but at height -15
// between top 0 and bottom -20 the height term gives 0.84 and wins.
std::string LitFragmentShader() {
    return std::string(kVersion) + kNoise + kAtmosphere + kLitFragment;
}
std::string DepthVertexShader() {
    return std::string(kVersion) + kDepthVertex;
}
std::string DepthFragmentShader() {
    return std::string(kVersion) + kDepthFragment;
}
// Vertex numbers 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole
// screen square. With z and w both 1 the depth comes out as 1.0, which the renderer's LEQUAL test
// relies on.
std::string SkyVertexShader() {
    return std::string(kVersion) + kSkyVertex;
}
// Both Backdrop and Stars call the noise piece. Stars keeps a cell only if its hash reaches 0.93,
// so roughly one in fourteen holds a star.
std::string SkyFragmentShader() {
    return std::string(kVersion) + kNoise + kAtmosphere + kSkyFragment;
}

} // namespace engine::gl
