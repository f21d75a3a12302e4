/*
 * Holds the GLSL source of the three programs as plain strings. Each program is put together from
 * its common string followed by a vertex or fragment string, so the common part must come first:
 * it carries the version line and the uniforms that the stages use without declaring them. Vertex
 * stages hand texture coordinates and unnormalised directions to the fragment stages, which do the
 * shading per pixel.
 */
#include "SkeinhubUI1/LifeView/LifeViewShaders.h"

namespace QorSoftware {

// Both design stages see these uniforms. The x, y and z of g_texEnable weigh the albedo, normal
// and height maps against their defaults, and w is the parallax depth, with 0 switching it off. In
// g_glowParams, x weighs the glow map, while y and z say how far the glow colour replaces the
// albedo inside and outside the glow mask. The w of g_posEye scales a squared texture step in the
// parallax test.
const char* const g_common = R"(
#version 330 core
struct LIGHT {
    vec4 dirTo;
    vec4 color;
    vec4 colorSpec;
    vec4 spec;
};
uniform mat4 g_matW;
uniform mat4 g_matWVP;
uniform vec4 g_texEnable;
uniform vec4 g_tcScaleBias;
uniform vec4 g_glowParams;
uniform vec4 g_posEye;
uniform LIGHT g_lights[3];
uniform vec4 g_colorAmbient;

float saturate(float x) { return clamp(x, 0.0, 1.0); }
vec2 saturate(vec2 x) { return clamp(x, 0.0, 1.0); }
vec3 saturate(vec3 x) { return clamp(x, 0.0, 1.0); }
float SinAcos(float x) { return sqrt(max(0.0, 1.0 - x * x)); }
)";

// Lighting happens in the surface's own frame, so the normal map can be used as stored. With t, b
// and n as rows, the product gives a direction's share along each of them; this equals the inverse
// rotation as long as the three are perpendicular and of unit length. The directions stay
// unnormalised because interpolation would change their length anyway. The attribute locations
// must agree with the vertex arrays bound for drawing.
const char* const g_vs = R"(
layout(location = 0) in vec4 glVertex;
layout(location = 2) in vec3 glNormal;
layout(location = 14) in vec3 glTan;
layout(location = 15) in vec3 glBin;
layout(location = 8) in vec2 glMultiTexCoord0;
layout(location = 9) in vec2 glMultiTexCoord1;

out vec2 g_tc0;
out vec3 g_dirToEye;
out vec3 g_dirToTop;
out vec3 g_dirToLi0;
out vec3 g_dirToLi1;
out vec3 g_dirToLi2;

void main()
{
    vec3 posW = (g_matW * glVertex).xyz;
    gl_Position = g_matWVP * glVertex;
    mat3 m3 = mat3(g_matW);
    vec3 n = m3 * glNormal;
    vec3 t = m3 * glTan;
    vec3 b = m3 * glBin;
    // Rows t, b, n: world directions into the surface's frame.
    mat3 toTangent = transpose(mat3(t, b, n));
    g_tc0 = glMultiTexCoord0 * g_tcScaleBias.xy + g_tcScaleBias.zw;
    g_dirToEye = toTangent * (g_posEye.xyz - posW);
    g_dirToTop = toTangent * vec3(0.0, 1.0, 0.0);
    g_dirToLi0 = toTangent * g_lights[0].dirTo.xyz;
    g_dirToLi1 = toTangent * g_lights[1].dirTo.xyz;
    g_dirToLi2 = toTangent * g_lights[2].dirTo.xyz;
}
)";

// Parallax comes first, as the maps are then read at the shifted coordinate. Its steps run from 8
// seen head on (V.z = 1) to 64 at a grazing view. Gradients are taken from g_tc0 before the loop,
// since implicit derivatives are undefined once neighbouring pixels branch differently. A normal
// shortened by filtering lowers the gloss through Toksvig. A normal alpha of 0.95 gives no
// holographic share and 1.0 the full one: 0.05 * 20 = 1. Height raises coverage: alpha 0.1 at
// height 1 becomes 0.1 + 0.9 = 1.
const char* const g_fs = R"(
in vec2 g_tc0;
in vec3 g_dirToEye;
in vec3 g_dirToTop;
in vec3 g_dirToLi0;
in vec3 g_dirToLi1;
in vec3 g_dirToLi2;
out vec4 glFragColor;

uniform sampler2D g_sampler0; // albedo
uniform sampler2D g_sampler1; // normal, alpha: specular strength
uniform sampler2D g_sampler2; // anisotropy, height, metal
uniform sampler2D g_sampler3; // glow

float HeightAt(vec2 tc, vec4 gradients) { return textureGrad(g_sampler2, tc, gradients.xy, gradients.zw).b; }

// Steps down the height field along the view ray until it dips below the surface, then
// interpolates between the last two samples (only where one step stays within a texel).
vec2 ParallaxMapping(vec2 tc0, int n, vec2 offset, vec4 gradients)
{
    float bound = 1.0 - 0.001;
    float prevBound = 1.0;
    float prevHeight = HeightAt(tc0, gradients);
    vec2 current = tc0;
    vec2 prevCoord = tc0;
    vec2 hit = vec2(0.0);
    vec2 before = vec2(1.0, 0.0);
    float stepSize = 1.0 / float(n);
    for (int i = 0; i < n; ++i) {
        bound -= stepSize;
        current = tc0 - offset * (1.0 - bound);
        float h = HeightAt(current, gradients);
        if (h > bound) {
            hit = vec2(bound, h);
            before = vec2(prevBound, prevHeight);
            break;
        }
        prevBound = bound;
        prevHeight = h;
        prevCoord = current;
    }
    vec2 d = current - prevCoord;
    float enable = 1.0 - saturate(dot(d, d) * g_posEye.w - 1.0);
    float w1 = hit.y - hit.x;
    float w2 = before.x - before.y;
    float sum = w1 + w2;
    return mix(current, prevCoord, sum > 0.0 ? w1 / sum * enable : 0.0);
}

float EnvMap(float y) { return saturate(saturate(-8.0 * y) - pow(saturate(-y), 2.0)); }
float Grayscale(vec3 c) { return (c.r + c.g + c.b) / 3.0; }
float Toksvig(float len, float s) { return len / mix(len, 1.0, s); }
float EnergyNorm(float g) { return (g + 2.0) / 8.0; }
float FresnelSchlick(float m, float add, float p) { return saturate(m + add * p); }

vec4 TrueLit(float nl, float nh, float ah, vec2 sb, float g, float k)
{
    float e = EnergyNorm(g);
    vec3 s = saturate(vec3(e, e, 1.0) * pow(saturate(vec3(nh, ah, 1.0 - nl)), vec3(g, 8.0 * g, 5.0)));
    return vec4(saturate(-8.0 * nl), saturate(nl * sb.x + sb.y), saturate(8.0 * nl) * max(s.x, s.y * k), s.z);
}

void main()
{
    vec3 V = normalize(g_dirToEye);
    vec3 U = normalize(g_dirToTop);
    vec3 L[3] = vec3[3](normalize(g_dirToLi0), normalize(g_dirToLi1), normalize(g_dirToLi2));

    vec2 tc = g_tc0;
    if (g_texEnable.w > 0.0) {
        int steps = 8 * int(mix(1.0, 8.0, SinAcos(V.z)));
        vec4 gradients = vec4(dFdx(g_tc0), dFdy(g_tc0));
        tc = ParallaxMapping(g_tc0, steps, V.xy / V.z * g_texEnable.w, gradients);
    }

    // A map that is off is sampled at 0 and its default used.
    vec4 e = ceil(g_texEnable);
    vec4 albedo = mix(vec4(1.0), texture(g_sampler0, tc * e.x), g_texEnable.x);
    vec4 normal = mix(vec4(0.5, 0.5, 1.0, 0.0), texture(g_sampler1, tc * e.y), g_texEnable.y);
    vec4 height = mix(vec4(0.0, 0.0, 1.0, 0.0), texture(g_sampler2, tc * e.z), g_texEnable.z);
    vec4 glow = mix(vec4(1.0, 1.0, 1.0, 0.0), texture(g_sampler3, tc * ceil(g_glowParams.x)), g_glowParams.x);

    float holographic = saturate(normal.a - 0.95) * 20.0;
    float specular = mix(normal.a, 0.95, holographic);
    float metal = height.a * (1.0 - glow.a);

    vec3 raw = normal.xyz * 2.0 - 1.0;
    vec3 N = normalize(raw);

    vec3 a = vec3(height.x * 2.0 - 1.0, height.y * 2.0 - 1.0, 0.001);
    vec3 A = normalize(cross(N, cross(a, N)));
    float strength = dot(a, a) * (metal * 0.5 + 0.5);

    float env = EnvMap(dot(reflect(-V, N), U)) * 0.5;

    float alternative = mix(g_glowParams.z, g_glowParams.y, glow.a);
    vec3 colour = mix(albedo.rgb, glow.rgb, alternative);
    float lum = Grayscale(colour);
    vec3 specColour = mix(vec3(0.5), colour * (4.0 - 3.0 * lum), saturate(dot(colour, vec3(8.0))));
    vec3 dullColour = mix(colour, vec3(lum), 0.5);
    vec3 specTint = mix(dullColour, specColour, metal);

    float neatSpecular = min(specular, 1.0 - lum + metal);
    vec2 lambert = mix(vec2(1.0, 0.2), vec2(1.0, 0.0), metal);
    float rawGloss = mix(4.0, 64.0, metal);
    float fresnelGain = (1.0 - neatSpecular) * metal * 0.25;
    float gloss = rawGloss * Toksvig(length(raw), rawGloss);

    vec3 diffuse = g_colorAmbient.rgb;
    vec3 highlight = vec3(0.0);
    for (int i = 0; i < 3; ++i) {
        vec3 H = normalize(L[i] + V);
        float nl = dot(N, L[i]);
        float nh = dot(N, H);
        float ah = SinAcos(dot(A, H));
        vec4 r = TrueLit(nl, nh, ah, lambert, gloss, strength);
        vec3 holo = max(sin(reflect(H, A) * 3.14 * vec3(5.0, 7.0, 11.0)) * 0.5 + 0.5, vec3(1.0 - strength));
        diffuse += r.y * g_lights[i].color.rgb;
        highlight += r.z * mix(g_lights[i].colorSpec.rgb, holo, holographic) * FresnelSchlick(neatSpecular, fresnelGain, r.w);
    }

    diffuse = mix(diffuse, vec3(1.0), glow.a * 0.5);
    highlight = mix(highlight, vec3(0.0), glow.a * 0.5);

    float alpha = albedo.a + albedo.a * height.b * 9.0;
    if (alpha < 0.01)
        discard;
    vec3 lit = saturate(mix(saturate(diffuse), vec3(env), metal * 0.75)) * colour + saturate(highlight) * specTint;
    glFragColor = vec4(lit, alpha);
}
)";

namespace {
// The bead and the shadow program read the same values.
constexpr char kBeadPrefix[] = R"(
#version 330 core
uniform mat4 g_matW;
uniform mat4 g_matWVP;
uniform vec4 g_posEye;
uniform vec4 g_matColor;
uniform vec4 g_blend;
)";
} // namespace

// Sharing the text does not share the values: uniforms belong to each linked program, so the bead
// and the shadow program must each be given theirs.
const char* const g_commonBead = kBeadPrefix;

// The w of 0 keeps the translation in g_matW out of the normal. Its length is left to the fragment
// stage, which normalises after interpolation.
const char* const g_vsBead = R"(
layout(location = 0) in vec4 glVertex;
layout(location = 2) in vec3 glNormal;

out vec3 g_nrm;
out vec3 g_dirToEye;

void main()
{
    vec3 posW = (g_matW * glVertex).xyz;
    gl_Position = g_matWVP * glVertex;
    g_nrm = (g_matW * vec4(glNormal, 0.0)).xyz;
    g_dirToEye = g_posEye.xyz - posW;
}
)";

const char* const g_fsBead = R"(
in vec3 g_nrm;
in vec3 g_dirToEye;
out vec4 glFragColor;

uniform sampler2D g_samplerEnv;

// A sphere-map lookup of the reflected view direction.
vec2 SphericalMapping(vec3 r)
{
    float m = sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    return vec2(r.x / m * 0.5 + 0.5, r.y / m * -0.5 + 0.5);
}

vec4 Overlay(vec4 t, vec4 b)
{
    vec4 low = 2.0 * t * b;
    vec4 high = 1.0 - 2.0 * (1.0 - t) * (1.0 - b);
    return mix(high, low, vec4(lessThan(t, vec4(0.5))));
}

void main()
{
    vec3 N = normalize(g_nrm);
    vec3 V = normalize(g_dirToEye);
    vec3 r = reflect(-V, N);
    vec4 env = texture(g_samplerEnv, SphericalMapping(r));
    vec3 multiply = env.rgb * g_matColor.rgb;
    vec3 overlay = Overlay(env, g_matColor).rgb;
    vec3 colour = mix(mix(multiply, overlay, g_blend.x), g_matColor.rgb, g_blend.y);
    glFragColor = vec4(colour, env.a);
}
)";

// The shadow stages read just g_matWVP and g_matColor from it. The location of an unread uniform
// may come back as -1, which the glUniform calls ignore.
const char* const g_commonBeadShadow = kBeadPrefix;

// The attribute locations are those of g_vs, so one vertex layout can feed both programs. Texture
// coordinates pass through without g_vs's scale and bias.
const char* const g_vsBeadShadow = R"(
layout(location = 0) in vec4 glVertex;
layout(location = 2) in vec3 glNormal;
layout(location = 14) in vec3 glTan;
layout(location = 15) in vec3 glBin;
layout(location = 8) in vec2 glMultiTexCoord0;
layout(location = 9) in vec2 glMultiTexCoord1;

out vec2 g_tc0;

void main()
{
    gl_Position = g_matWVP * glVertex;
    g_tc0 = glMultiTexCoord0;
}
)";

// Red is the light let through: 1 yields white, which leaves the ground as it is under multiplying
// blending, and 0 yields 0.4 of the colour. For a white bead, 0.5 gives 1 - 0.6 * 0.5 = 0.7.
const char* const g_fsBeadShadow = R"(
in vec2 g_tc0;
out vec4 glFragColor;

uniform sampler2D g_samplerShadow;

void main()
{
    float a = texture(g_samplerShadow, g_tc0).r;
    // Multiplied into what lies below: a dark centre darkens towards 40 % of the bead's colour.
    glFragColor = vec4(1.0) - (vec4(1.0) - g_matColor * 0.4) * (1.0 - a);
}
)";

} // namespace QorSoftware
