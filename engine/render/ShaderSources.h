#pragma once

// GLSL 3.30 core sources of the device's programs.
namespace engine::shaderSources {

// Attribute locations shared with the vertex layout of GPU meshes.
inline constexpr unsigned positionLocation = 0, normalLocation = 1, uvLocation = 2, colourLocation = 3;

// The surface programs are built from these with a preamble that sets LIT, UNLIT or BLOB (which
// surface), TEXTURED, FOG and POINT_LIGHTS to 0 or 1, so each program holds only its own steps.
//
// Faces are flat (each has vertices of its own), so the ambient and directional light are worked
// out per vertex; the fragments add the point lights and the fog, which vary over a face.
inline constexpr const char* surfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uDirectionalCount;
uniform vec3 uDirectionalToLight[4];
uniform vec3 uDirectionalColour[4];
#if FOG || POINT_LIGHTS
out vec3 vWorld;
#endif
#if POINT_LIGHTS
out vec3 vNormal;
#endif
#if TEXTURED
out vec2 vUv;
#endif
#if BLOB
out vec2 vShapeUv;
#else
out vec4 vColour;
#endif
#if LIT
out vec3 vLight;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#if FOG || POINT_LIGHTS
    vWorld = world.xyz;
#endif
#if TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#if BLOB
    vShapeUv = aUv;
#else
    vColour = aColour;
#endif
#if LIT
    vec3 n = normalize(uNormalMatrix * aNormal);
#if POINT_LIGHTS
    vNormal = n;
#endif
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    for (int i = 0; i < uDirectionalCount; ++i)
        light += uDirectionalColour[i] * max(dot(n, uDirectionalToLight[i]), 0.0);
    vLight = light;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* surfaceFragment = R"(
#if FOG || POINT_LIGHTS
in vec3 vWorld;
#endif
#if POINT_LIGHTS
in vec3 vNormal;
#endif
#if TEXTURED
in vec2 vUv;
#endif
#if BLOB
in vec2 vShapeUv;
#else
in vec4 vColour;
#endif
#if LIT
in vec3 vLight;
#endif
out vec4 fragColour;
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform vec3 uCamera;
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColour[8];
void main() {
#if BLOB
    float r = length(vShapeUv * 2.0 - 1.0);
    vec4 base = vec4(uColour.rgb, uColour.a * (1.0 - smoothstep(0.25, 1.0, r)));
#else
    vec4 base = uColour * vColour;
#endif
#if TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb;
#if LIT
    vec3 light = vLight;
#if POINT_LIGHTS
    vec3 n = normalize(vNormal);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float d = length(toLight);
        float t = clamp(d / uPointPositionRange[i].w, 0.0, 1.0);
        float falloff = (1.0 - t * t) * (1.0 - t * t);
        light += uPointColour[i] * falloff * max(dot(n, toLight / max(d, 1e-4)), 0.0);
    }
#endif
    rgb *= light;
#endif
#if FOG
    float d = length(vWorld - uCamera);
    float keep = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
#if BLOB
    base.a *= keep;
#else
    rgb = mix(uFogColour, rgb, keep);
#endif
#endif
    fragColour = vec4(rgb, base.a);
}
)";

// One triangle over the whole viewport; each pixel takes the colour of its view ray's height.
inline constexpr const char* skyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vNdc = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

inline constexpr const char* skyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColour;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uBottom;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = sqrt(clamp(direction.y, 0.0, 1.0));
    fragColour = vec4(mix(uBottom, uTop, t), 1.0);
}
)";

} // namespace engine::shaderSources
