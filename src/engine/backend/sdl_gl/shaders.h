/*
 * Holds the renderer's GLSL as constant strings in vertex and fragment pairs, joined by matching
 * out and in names, so a varying renamed on one side must be renamed on the other. The mesh and
 * interface fragments choose their code by SHADOWED, PATTERNED and FILLED_OR_TEXTURED. Those
 * macros, and the default float precision that ES fragment shaders need, are not declared in the
 * strings and must precede them in the text handed to the compiler. The depth pair fills the maps
 * that the mesh fragment reads back, and the background vertex shader makes the vUv that both the
 * background and the vignette fragments take.
 */
#pragma once
// GLSL ES 3.00 sources of the renderer, without their #version line (see
// GlProgram). Colours in data are sRGB; lit shading happens in linear light.
namespace fw::sdl_gl::shaders {

// Positions go to world space first, because lighting, patterns and contact shade all work there.
// Normals use their own matrix, since uModel would tilt them under uneven scaling, and the
// fragment shader normalises them again after interpolation. The shadow offset is in world units
// and is added before uShadowMatrix. The w of that product is dropped and shadowAt uses x, y and z
// directly as texture place and depth, so the matrix must be free of perspective and already map
// into 0 to 1. uContactMatrix differs: contactAt itself maps its result from -1..1 to 0..1.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  // Looked up a little off the surface, so that a face does not shadow itself.
  vec3 n = normalize(vNormal);
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
  gl_Position = uViewProjection * world;
}
)";

// Unlit draws return early with colour and emission alone. For lit ones the normal is turned
// towards the camera before patterns and light use it. Contact shade dims only ambient light and
// reflections; the cast shadow dims only the key light's diffuse and specular parts. That shadow
// fades out as wrap falls from 0.3 to 0, where a face is turned away from the light anyway. In
// contactAt a depth of 1 counts as nothing overhead, and the tap weights add up to 6, so full
// darkness leaves 1 - 0.7 = 0.3. Reflections are gated by uGlossiness, not by the patterned gloss,
// so a scratch cannot switch them off.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vShadow;
uniform vec4 uColor;
// The colours below come in linear light, converted once a draw or a frame
// rather than for every fragment (each pow costs a software rasteriser dearly).
uniform vec3 uColorLinear;
uniform int uLit;
uniform float uGlossiness;
uniform float uMetallic;
uniform float uEmission;
uniform int uPattern;  // with PATTERNED: 1 wood, 2 boards, 3 pegboard
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uToFill;
uniform vec3 uFillColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uRimColor;
uniform float uRimIntensity;
uniform float uEnvironment;
#if SHADOWED
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform highp sampler2DShadow uShadowMap;
uniform highp sampler2D uContactMap;
uniform mat4 uContactMatrix;
uniform vec2 uContactDepth;  // world height at depth 0, and per unit of depth
uniform vec4 uShadowSphere;  // centre and radius of the shadowed space
#endif
out vec4 fragColor;
vec3 toSrgb(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }

// A hash without sines: software rasterisers pay dearly for each sin.
float hash(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
             mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

// Surface coordinates along the face a fragment lies on (world units).
vec2 faceUv(vec3 p, vec3 n) {
  vec3 a = abs(n);
  if (a.y >= a.x && a.y >= a.z) return p.xz;
  if (a.x >= a.z) return p.zy;
  return p.xy;
}

// A worn workbench: planks along x with seams, grain, and light scratches.
vec3 wood(vec2 p, vec3 base, inout float gloss) {
  float row = floor(p.y / 0.42);
  float fy = fract(p.y / 0.42);
  float seed = hash(vec2(row, 3.7));
  vec2 q = vec2(p.x + seed * 9.0, p.y);
  float g = noise(vec2(q.x * 1.1, q.y * 18.0 + noise(q * vec2(1.5, 5.0)) * 2.5));
  float rings = abs(fract(g * 4.0) - 0.5) * 2.0;
  vec3 c = base * (0.86 + 0.28 * seed) * mix(0.8, 1.06, smoothstep(0.1, 0.7, rings));
  float seam = smoothstep(0.0, 0.03, fy) * smoothstep(0.0, 0.03, 1.0 - fy);
  c *= mix(0.5, 1.0, seam);
  vec2 cell = floor(p * 2.2);
  vec2 f = fract(p * 2.2) - 0.5;
  float h = hash(cell);
  float a = h * 6.2831853;
  vec2 dir = vec2(cos(a), sin(a));
  float along = dot(f, dir);
  float across = abs(dot(f, vec2(-dir.y, dir.x)) - (hash(cell + 1.7) - 0.5) * 0.5);
  float scratch = (1.0 - smoothstep(0.0, 0.012, across)) * step(abs(along), 0.3 * hash(cell + 5.1)) *
                  step(0.35, h);
  c = mix(c, base * 1.45 + 0.04, scratch * 0.45);
  gloss *= mix(0.5, 1.0, rings) * mix(1.0, 0.3, scratch);
  return c;
}

// A painted board wall: upright boards with dark seams and brush marks.
vec3 boards(vec2 p, vec3 base) {
  float col = floor(p.x / 0.36);
  float fx = fract(p.x / 0.36);
  float seam = smoothstep(0.0, 0.025, fx) * smoothstep(0.0, 0.025, 1.0 - fx);
  float tone = 0.92 + 0.1 * hash(vec2(col, 1.3)) + 0.06 * noise(vec2(p.x * 30.0, p.y * 2.0));
  return base * tone * mix(0.55, 1.0, seam);
}

// Hardboard with a grid of holes.
vec3 pegboard(vec2 p, vec3 base) {
  vec2 f = fract(p / 0.1) - 0.5;
  float hole = 1.0 - smoothstep(0.14, 0.2, length(f));
  return base * (0.95 + 0.08 * noise(p * 12.0)) * mix(1.0, 0.25, hole);
}

// A soft studio round every shiny surface: a bright ceiling, a window where
// the key light comes from, a dim floor.
vec3 environment(vec3 r) {
  vec3 c = mix(uGroundColor * 0.3, uSkyColor, smoothstep(-0.25, 0.4, r.y));
  c += uLightColor * smoothstep(0.82, 0.96, dot(r, uToLight)) * 1.4;
  c += vec3(0.5) * smoothstep(0.7, 0.95, r.y) * (1.0 - smoothstep(0.2, 0.6, abs(r.x)));
  return c;
}

#if SHADOWED
float shadowAt(vec3 p) {
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four filtered taps on a rotated grid: sixteen depth comparisons.
  vec2 t = uShadowTexel;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-0.6, -1.8) * t, p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(1.8, -0.6) * t, p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.6, 1.8) * t, p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-1.8, 0.6) * t, p.z));
  return s * 0.25;
}

// How much of the sky a surface under an object still sees: the lowest
// points of the objects above, seen from below, darken it the closer they are.
float contactAt(vec3 p) {
  vec4 c = uContactMatrix * vec4(p, 1.0);
  vec2 uv = c.xy * 0.5 + 0.5;
  if (uv.x <= 0.0 || uv.x >= 1.0 || uv.y <= 0.0 || uv.y >= 1.0) return 1.0;
  // The centre and four taps a hand's width round it: the shade spreads
  // past the object's foot and fades.
  float dark = 0.0;
  const float r = 0.022;
  vec2 taps[5] = vec2[5](vec2(0.0), vec2(r, 0.0), vec2(-r, 0.0), vec2(0.0, r), vec2(0.0, -r));
  for (int i = 0; i < 5; ++i) {
    float d = texture(uContactMap, uv + taps[i]).r;
    if (d >= 1.0) continue;
    float gap = uContactDepth.x + d * uContactDepth.y - p.y;
    dark += (i == 0 ? 2.0 : 1.0) * (1.0 - smoothstep(-0.02, 0.35, gap));
  }
  return 1.0 - 0.7 * dark / 6.0;
}
#endif

// No discard here (the renderer skips a cut-off material whole): a shader
// that may discard loses the early depth test of software rasterisers.
// The surface patterns and their contact shade come with PATTERNED, not by
// a uniform alone: a software rasteriser runs both sides of every branch,
// so a shader that merely skipped them would still pay for them on every
// part of the bomb. Only the room has patterns, and it is drawn once and kept.
void main() {
  if (uLit == 0) {
    fragColor = vec4(toSrgb(uColorLinear * (1.0 + uEmission * 0.6)), uColor.a);
    return;
  }
  vec3 base = uColorLinear;
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPosition - vWorldPosition);
  if (dot(n, v) < 0.0) n = -n;  // inside faces of open shapes
  float gloss = uGlossiness;
  float occlusion = 1.0;
#if PATTERNED
  if (uPattern == 1) base = wood(faceUv(vWorldPosition, n), base, gloss);
  else if (uPattern == 2) base = boards(faceUv(vWorldPosition, n), base);
  else if (uPattern == 3) base = pegboard(faceUv(vWorldPosition, n), base);
#endif
  float shadow = 1.0;
#if SHADOWED
  // Only what lies within the shadowed space looks its shadows up.
  vec3 fromCentre = vWorldPosition - uShadowSphere.xyz;
  if (dot(fromCentre, fromCentre) < uShadowSphere.w * uShadowSphere.w) {
#if PATTERNED
    if (n.y > 0.5) occlusion = contactAt(vWorldPosition);
#endif
    shadow = mix(1.0, shadowAt(vShadow), uShadowStrength);
  }
#endif
  // Half-Lambert, squared: light wraps softly round the shape, as on a toy.
  float wrap = clamp(dot(n, uToLight) * 0.5 + 0.5, 0.0, 1.0);
  float diffuse = wrap * wrap * mix(1.0, shadow, smoothstep(0.0, 0.3, wrap));
  float fill = max(dot(n, uToFill), 0.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vec3 h = normalize(uToLight + v);
  float shininess = 8.0 + gloss * 120.0;
  float specular = pow(max(dot(n, h), 0.0), shininess) * (0.08 + gloss * 0.6) *
                   smoothstep(0.0, 0.2, dot(n, uToLight)) * shadow;
  float facing = 1.0 - max(dot(n, v), 0.0);
  float rim = facing * facing * facing * uRimIntensity;
  vec3 light = uLightColor;
  vec3 tint = mix(vec3(1.0), base, uMetallic);
  vec3 color = base * (1.0 - 0.8 * uMetallic) *
                   (ambient * occlusion + light * diffuse + uFillColor * fill) +
               light * specular * tint + uRimColor * rim + base * uEmission;
  // Matte surfaces (the room) mirror too little to pay for the look-up.
  if (uEnvironment > 0.0 && uGlossiness >= 0.4) {
    float fresnel = facing * facing * facing * facing * facing;
    vec3 f0 = mix(vec3(0.04), base, uMetallic);
    vec3 f = f0 + (vec3(1.0) - f0) * fresnel;
    color += environment(reflect(-v, n)) * f * uEnvironment * (0.2 + 0.8 * gloss) * occlusion;
  }
  fragColor = vec4(toSrgb(color), uColor.a);
}
)";

// The mesh shader is built for each kind of surface drawn (see MeshVariant):
// SHADOWED 1 for the scene's own pass, whether or not its light casts
// shadows this frame (without, nothing lies in the shadowed space), so that
// switching a light's shadows compiles nothing; 0, without the depth maps,
// for the overlay passes.

// Depth alone, for the shadow and contact maps.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uTransform;
void main() { gl_Position = uTransform * vec4(aPosition, 1.0); }
)";

// The colour is a constant because the result that matters is the depth, which the pipeline takes
// from gl_Position. With neither discard nor a write to gl_FragDepth, the depth test can run
// before this shader. The mesh fragment reads the two maps in different ways: the shadow map
// through a comparing sampler, which yields a lit fraction, and the contact map as a plain value
// in its red channel. contactAt turns that value into a world height with uContactDepth, so that
// uniform must describe the same projection as the uTransform the contact map was drawn with.
inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Darkens the corners of the scene, under the interface.
inline constexpr const char* kVignetteFragment = R"(
in vec2 vUv;
uniform float uStrength;
out vec4 fragColor;
void main() {
  vec2 d = (vUv - 0.5) * 2.0;
  float v = 1.0 - uStrength * smoothstep(0.55, 1.45, length(d * vec2(0.9, 1.0)));
  fragColor = vec4(vec3(v), 1.0);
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

// Across the visible screen vUv runs from 0 to 1; the triangle's corners reach 2, but that part is
// clipped away. uAspect stretches x so that the glow stays round when it holds width over height.
// Half a screen height from its centre the glow has fallen to exp(-0.25 * 5), about 0.29. The
// colours are written without the toSrgb step of the mesh shader, so the uniforms must already
// hold display values. The noise depends on the pixel position alone, so it stays still from frame
// to frame, and it shifts a channel by at most half of one 8-bit step.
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

// The atlas holds a distance field in which 0.5 is the glyph's edge and larger values lie inside.
// The ramp's half width w follows the field's change per pixel, which keeps edges equally sharp at
// every scale; its floor of 1/255 keeps the two smoothstep edges apart where the field is flat. An
// outline of 0.2 moves the outer edge to 0.3, while fill still blends from the outline's colour to
// the text's at 0.5. The glow is a separate draw that returns early: at d = 0.25, g is 0.5 and its
// cube 0.125, and over the glyph itself the halo drops to 0.4 of its strength.
inline constexpr const char* kTextFragment = R"(
in vec2 vUv;
uniform sampler2D uAtlas;
uniform vec4 uColor;
uniform vec4 uOutlineColor;
uniform float uOutline;  // in distance-field units below the glyph edge
uniform float uGlow;     // a lit display's halo, drawn added over the text
out vec4 fragColor;
void main() {
  float d = texture(uAtlas, vUv).r;
  float w = max(fwidth(d) * 0.75, 1.0 / 255.0);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  if (uGlow > 0.0) {
    float g = clamp(d * 2.0, 0.0, 1.0);
    float a = uColor.a * g * g * g * uGlow * (1.0 - 0.6 * fill);
    if (a <= 0.002) discard;
    fragColor = vec4(uColor.rgb, a);
    return;
  }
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
// optional sprite, all from a unit quad. Built twice: with
// FILLED_OR_TEXTURED 0 for the plain rectangles (most of them), which then
// pay neither the angle of the fill nor the sprite's look-up (a software
// rasteriser runs both sides of a branch).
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

// dist is the signed distance to the rounded outline, negative inside. For a 100 by 40 rectangle a
// radius of 30 is capped at 20; the centre then gives q = (-30, 0) and dist = -20, and the middle
// of the right edge gives 0, where alpha is one half. The ramp reaches soft pixels beyond the
// outline, at least 0.75, so uExpand must cover that or the quad cuts the edge off. In the radial
// fill, mod brings negative angles into one turn: starting at the top and going clockwise, the
// right is 0.25, the bottom 0.5 and the left 0.75.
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
  vec4 c = uColor;
#if FILLED_OR_TEXTURED
  if (uFill == 1) {
    float a = atan(vLocal.x, vLocal.y);  // 0 at the top, clockwise positive
    float t = mod((a - uFillStart) * uFillDirection, 6.2831853) / 6.2831853;
    if (t > uFillAmount) alpha = 0.0;
  }
  if (uTextured == 1) c *= texture(uSprite, vUv);
#endif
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

// The distance is measured in corner units, so with corners at plus and minus 1 the disc touches
// the quad's sides, aSize is its full width, and the quad's corners, at 1.41, are discarded. A
// plain particle is solid up to 0.55 and fades out by 1. A halo falls off as a bell, 0.37 at half
// the radius, but would still be about 0.02 at the rim; the second factor takes it to zero from
// 0.75 outwards, so that no edge shows. Coverage goes into alpha only and the colour is not
// multiplied by it, which the blend mode must allow for.
inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uHalo;  // 1: the soft glow round a light
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = uHalo == 1 ? exp(-d * d * 4.0) * (1.0 - smoothstep(0.75, 1.0, d))
                       : 1.0 - smoothstep(0.55, 1.0, d);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace fw::sdl_gl::shaders
