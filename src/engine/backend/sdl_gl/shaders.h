#pragma once
// GLSL ES 3.00 sources of the renderer, without their #version line (see
// GlProgram). Colours in data are sRGB; lit shading happens in linear light.
namespace fw::sdl_gl::shaders {

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
uniform vec4 uColor;
uniform int uLit;
uniform float uCutoff;
uniform float uGlossiness;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uRimColor;
uniform float uRimIntensity;
out vec4 fragColor;
vec3 toLinear(vec3 c) { return pow(c, vec3(2.2)); }
vec3 toSrgb(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }
void main() {
  if (uCutoff > 0.0 && uColor.a < uCutoff) discard;
  if (uLit == 0) {
    fragColor = uColor;
    return;
  }
  vec3 base = toLinear(uColor.rgb);
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPosition - vWorldPosition);
  if (dot(n, v) < 0.0) n = -n;  // inside faces of open shapes
  // Half-Lambert, squared: light wraps softly round the shape, as on a toy.
  float wrap = clamp(dot(n, uToLight) * 0.5 + 0.5, 0.0, 1.0);
  float diffuse = wrap * wrap;
  vec3 ambient = mix(toLinear(uGroundColor), toLinear(uSkyColor), n.y * 0.5 + 0.5);
  vec3 h = normalize(uToLight + v);
  float shininess = 8.0 + uGlossiness * 120.0;
  float specular = pow(max(dot(n, h), 0.0), shininess) * (0.08 + uGlossiness * 0.6) *
                   smoothstep(0.0, 0.2, dot(n, uToLight));
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRimIntensity;
  vec3 light = toLinear(uLightColor);
  vec3 color = base * (ambient + light * diffuse) + light * specular + toLinear(uRimColor) * rim;
  fragColor = vec4(toSrgb(color), uColor.a);
}
)";

// A full-screen triangle from the vertex index alone.
inline constexpr const char* kBackgroundVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uGlow;
uniform float uAspect;
out vec4 fragColor;
void main() {
  vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y));
  // A soft pool of light behind the middle of the screen.
  vec2 d = (vUv - vec2(0.5, 0.52)) * vec2(uAspect, 1.0);
  c += uGlow * exp(-dot(d, d) * 5.0);
  // Half a step of noise hides the banding of a slow gradient in 8 bits.
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  c += (n - 0.5) / 255.0;
  fragColor = vec4(c, 1.0);
}
)";

// Glyph quads, in the world or on screen.
inline constexpr const char* kTextVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aAtlas;
uniform mat4 uTransform;
uniform vec2 uAtlasSize;
out vec2 vUv;
void main() {
  vUv = aAtlas / uAtlasSize;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kTextFragment = R"(
in vec2 vUv;
uniform sampler2D uAtlas;
uniform vec4 uColor;
uniform vec4 uOutlineColor;
uniform float uOutline;  // in distance-field units below the glyph edge
out vec4 fragColor;
void main() {
  float d = texture(uAtlas, vUv).r;
  float w = max(fwidth(d) * 0.75, 1.0 / 255.0);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  vec4 c = uColor;
  if (uOutline > 0.0) {
    float edge = smoothstep(0.5 - uOutline - w, 0.5 - uOutline + w, d);
    c = mix(uOutlineColor, uColor, fill);
    c.a *= edge;
  } else {
    c.a *= fill;
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// One interface rectangle: rounded corners, soft edges, radial fill and an
// optional sprite, all from a unit quad.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aUnit;
uniform vec4 uRect;    // x, y, width, height in pixels
uniform float uExpand; // grown by the edge softness
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
void main() {
  vec2 size = uRect.zw + vec2(2.0 * uExpand);
  vec2 p = uRect.xy - vec2(uExpand) + aUnit * size;
  vLocal = p - (uRect.xy + uRect.zw * 0.5);
  vUv = vec2((p.x - uRect.x) / max(uRect.z, 1e-3), 1.0 - (p.y - uRect.y) / max(uRect.w, 1e-3));
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vLocal;
in vec2 vUv;
uniform vec4 uRect;
uniform vec4 uColor;
uniform float uRadius;
uniform float uSoftness;
uniform int uFill;          // 0 none, 1 radial
uniform float uFillAmount;
uniform float uFillStart;   // radians, clockwise from the top
uniform float uFillDirection;  // 1 clockwise, -1 counter-clockwise
uniform int uTextured;
uniform sampler2D uSprite;
out vec4 fragColor;
void main() {
  vec2 half_ = uRect.zw * 0.5;
  float r = min(uRadius, min(half_.x, half_.y));
  vec2 q = abs(vLocal) - half_ + vec2(r);
  float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float soft = max(uSoftness, 0.75);
  float alpha = 1.0 - smoothstep(-soft, soft, dist);
  if (uFill == 1) {
    float a = atan(vLocal.x, vLocal.y);  // 0 at the top, clockwise positive
    float t = mod((a - uFillStart) * uFillDirection, 6.2831853) / 6.2831853;
    if (t > uFillAmount) alpha = 0.0;
  }
  vec4 c = uColor;
  if (uTextured == 1) c *= texture(uSprite, vUv);
  c.a *= alpha;
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Particles: camera-facing quads, a soft disc each.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vec3 p = aCenter + (uRight * aCorner.x + uUp * aCorner.y) * aSize * 0.5;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = 1.0 - smoothstep(0.55, 1.0, d);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace fw::sdl_gl::shaders
