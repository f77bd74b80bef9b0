#include "engine/render/gl/SceneShaders.h"

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

namespace {

constexpr const char* kVersion = kGlslPrelude;

// The sky seen in a direction, and how much fog hides a surface.
constexpr const char* kAtmosphere = R"(
uniform int uAtmosphere;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uNadir;
uniform vec4 uFog; // distance start, distance end, height top, height bottom

vec3 SkyColor(vec3 dir) {
    float y = clamp(dir.y, -1.0, 1.0);
    if (y >= 0.0) return mix(uHorizon, uZenith, pow(y, 0.55));
    return mix(uHorizon, uNadir, smoothstep(0.0, 0.85, -y));
}

float FogAmount(vec3 world, float dist) {
    float far = smoothstep(uFog.x, uFog.y, dist);
    float deep = clamp((uFog.z - world.y) / max(uFog.z - uFog.w, 0.001), 0.0, 1.0);
    return max(far, deep * deep * (3.0 - 2.0 * deep));
}
)";

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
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

void main() {
    vec3 base = uColor.rgb;
    vec3 toCamera = uCameraPos - vWorld;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 0.0001);
    vec3 color;
    if (uUnlit != 0) {
        color = base + uEmission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        float shadow = 1.0 - uShadowStrength * (1.0 - ShadowLight());
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uSmoothness)) * uSmoothness
                     * step(0.0, ndl) * shadow;
        float facing = max(dot(n, v), 0.0);
        float rim = pow(1.0 - facing, 3.0) * 0.35;
        color = base * (ambient + uLightColor * ndl * shadow) + uLightColor * specular + base * rim
                + uEmission;
        if (uAtmosphere != 0) {
            // Glossy surfaces mirror the sky, most at grazing angles (the far ice glows).
            float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
            vec3 sky = SkyColor(reflect(-v, n));
            color = mix(color, sky, clamp(fresnel * uSmoothness, 0.0, 1.0) * 0.8);
        }
    }
    if (uAtmosphere != 0) {
        color = mix(color, SkyColor(-v), FogAmount(vWorld, dist));
    }
    fragColor = vec4(color, uColor.a);
}
)";

constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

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

constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    fragColor = vec4(SkyColor(dir), 1.0);
}
)";

} // namespace

std::string LitVertexShader() {
    return std::string(kVersion) + kLitVertex;
}
std::string LitFragmentShader() {
    return std::string(kVersion) + kAtmosphere + kLitFragment;
}
std::string DepthVertexShader() {
    return std::string(kVersion) + kDepthVertex;
}
std::string DepthFragmentShader() {
    return std::string(kVersion) + kDepthFragment;
}
std::string SkyVertexShader() {
    return std::string(kVersion) + kSkyVertex;
}
std::string SkyFragmentShader() {
    return std::string(kVersion) + kAtmosphere + kSkyFragment;
}

} // namespace engine::gl
