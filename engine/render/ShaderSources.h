#pragma once

// GLSL 3.30 core sources of the device's programs.
namespace engine::shaderSources {

// Attribute locations shared with the vertex layout of GPU meshes.
inline constexpr unsigned positionLocation = 0, normalLocation = 1, uvLocation = 2, colourLocation = 3;

// The surface programs are built from these with a preamble that sets LIT, UNLIT or BLOB (which
// surface), TEXTURED and FOG to 0 or 1 and POINT_LIGHTS to the point-light slots (0 for none), so
// each program holds only its own steps.
//
// Faces are flat (each has vertices of its own), so the ambient and directional light are worked
// out per vertex and folded into the vertex colour, and the normal needs no normalising per pixel.
// The fog's ramp is linear along a face as well (faces are short against the fog's range): the
// vertices give it unclamped, the pixels clamp it. Only the point lights vary over a face enough
// to be worked out per pixel. A software renderer pays for every value handed from the vertices to
// the pixels, so they get only what they use.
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
uniform vec3 uCamera;
uniform vec2 uFogRange;
#if FOG
out float vFog;
#endif
#if POINT_LIGHTS
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLight;
#endif
#if TEXTURED
out vec2 vUv;
#endif
#if BLOB
out vec2 vShapeUv;
#else
out vec4 vColour;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#if FOG
    vFog = (uFogRange.y - length(world.xyz - uCamera)) / max(uFogRange.y - uFogRange.x, 1e-4);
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
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    for (int i = 0; i < uDirectionalCount; ++i)
        light += uDirectionalColour[i] * max(dot(n, uDirectionalToLight[i]), 0.0);
#if POINT_LIGHTS
    vWorld = world.xyz;
    vNormal = n;
    vLight = light;
#else
    vColour.rgb *= light;
#endif
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* surfaceFragment = R"(
#if FOG
in float vFog;
#endif
#if POINT_LIGHTS
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLight;
#endif
#if TEXTURED
in vec2 vUv;
#endif
#if BLOB
in vec2 vShapeUv;
#else
in vec4 vColour;
#endif
out vec4 fragColour;
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform vec3 uFogColour;
#if POINT_LIGHTS
// xyz: the light's position; w: 1 / its range squared.
uniform vec4 uPointPositionRange[POINT_LIGHTS];
uniform vec3 uPointColour[POINT_LIGHTS];
#endif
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
#if POINT_LIGHTS
    // Falls off as (1 - (d / range)^2)^2, so no square root is needed for it.
    vec3 light = vLight;
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float d2 = max(dot(toLight, toLight), 1e-8);
        float near = max(1.0 - d2 * uPointPositionRange[i].w, 0.0);
        light += uPointColour[i] * (near * near * max(dot(vNormal, toLight), 0.0) * inversesqrt(d2));
    }
    rgb *= light;
#endif
#if FOG
    float keep = clamp(vFog, 0.0, 1.0);
#if BLOB
    base.a *= keep;
#else
    rgb = mix(uFogColour, rgb, keep);
#endif
#endif
    fragColour = vec4(rgb, base.a);
}
)";

// One triangle over the whole viewport; each pixel takes the colour of its view ray's height. The
// ray from the near to the far plane changes linearly across the screen, so the corners work it
// out and the pixels only normalise it.
inline constexpr const char* skyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 ndc = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 a = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vDirection = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* skyFragment = R"(#version 330 core
in vec3 vDirection;
out vec4 fragColour;
uniform vec3 uTop;
uniform vec3 uBottom;
void main() {
    float t = sqrt(clamp(vDirection.y * inversesqrt(dot(vDirection, vDirection)), 0.0, 1.0));
    fragColour = vec4(mix(uBottom, uTop, t), 1.0);
}
)";

} // namespace engine::shaderSources
