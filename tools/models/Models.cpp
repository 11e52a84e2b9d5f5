/*
 * Builds the game's models in code from boxes, spheres, lathes and other primitives. A builder
 * first lists its materials, one per mesh part, through withKinds or as written-out looks, then
 * adds primitives by part number, and last shifts the result with centred or grounded, or keeps
 * the origin it was drawn around. The animated builders also note which vertices a bone moves and
 * fill in its keys frame by frame. Two tables at the end map asset names to the builders. Random
 * shapes come from fixed seeds, so repeated runs give the same model.
 */
#include "tools/models/Models.h"

#include <cmath>

#include "game/assets/AssetNames.h"
#include "tools/common/Noise.h"

namespace tools::models {

using namespace tools::mesh;
namespace a = grelk::assets;

namespace {

constexpr float PI = 3.14159265f;

// A fresh identity transform to chain calls on. The builders rely on steps taking effect in call
// order: a move before a rotation swings the piece around the origin, a move after it just places
// the piece. The chain hands back references to a temporary, so pass it on within the same
// expression.
Transform T() { return Transform(); }

// The look a material kind of the game's material table gives, written into
// the MTL so that a model also looks right without the table.
Look kind(int k, int layer) {
  // The layer number keeps names distinct when one model uses a kind twice, as mine does with 112
  // and 112.
  const std::string name = "layer" + std::to_string(layer) + "_kind" + std::to_string(k);
  auto tex = [&](const std::string& t) { return Look{name, t, 1, 1, 1}; };
  auto flat = [&](float r, float g, float b) { return Look{name, "", r, g, b}; };
  // A kind without a case here still builds and falls through to light grey, so a forgotten entry
  // shows up as a plain grey layer, not as an error.
  switch (k) {
    case 3: return flat(0.85f, 0.9f, 0.8f);
    case 7: return tex(a::textureWood);
    case 8: return tex(a::textureMetal);
    case 112: return flat(0.06f, 0.06f, 0.07f);
    case 113: return flat(0.85f, 0.12f, 0.1f);
    case 114: return flat(0.95f, 0.82f, 0.2f);
    case 116: return flat(0.8f, 0.82f, 0.78f);
    case 117: return flat(1, 1, 1);
    case 118: return flat(0.45f, 0.72f, 0.2f);
    case 203: return tex(a::textureDrovenWood2);
    case 205: return tex(a::textureMetal);
    case 206: return tex(a::textureMetal3);
    case 207: case 208: return tex(a::textureBananaLeaf);
    case 209: return tex(a::textureChocolate);
    case 210: return tex(a::textureBlue);
    case 211: return tex(a::textureBlueRotor);
    case 212: return tex(a::textureMouth);
    case 214: return tex(a::textureGreenMixed);
    case 215: return tex(a::textureSandPebbles);
    case 217: return tex(a::textureHouseMaison);
    case 218: return tex(a::textureStoneGray);
    case 219: return tex(a::textureWoodLogs);
    case 220: return tex(a::textureWoodTableLight);
    case 221: return tex(a::textureMagicBlue);
    case 222: return tex(a::textureCliffs);
    case 223: return tex(a::textureGlow4);
    case 224: return tex(a::textureBarrel);
    case 226: return tex(a::textureMetalDarkScratches);
    case 228: return tex(a::textureMetalLeaking);
    case 231: return tex(a::texturePortalBottomInactive);
    case 232: return tex(a::textureCrate1);
    case 233: return tex(a::textureBoardCardRed);
    case 235: return tex(a::texturePalmBark);
    case 236: return tex(a::textureBrickGray);
    case 240: return tex(a::textureMetalCircular);
    case 241: return tex(a::textureMetalPlates);
    case 300: return tex(a::textureFireball);
    case 301: return flat(0.9f, 0.95f, 1.0f);
    default: return flat(0.8f, 0.8f, 0.8f);
  }
}

// The position in the list is the part index that the builders pass to the primitives: {112, 210}
// makes part 0 of kind 112 and part 1 of kind 210. Reordering the list therefore means renumbering
// the calls below it.
Mesh withKinds(std::initializer_list<int> kinds) {
  std::vector<Look> looks;
  int layer = 0;
  for (int k : kinds) looks.push_back(kind(k, layer++));
  return Mesh(looks);
}

// Item origin at the centre of its bounds (bodies are centred on the entity).
Mesh centred(Mesh m) {
  // Call this last. Everything before it is placed in drawing coordinates, and a piece added
  // afterwards would miss the shift. A model reaching from y = 0 to 5 moves down by 2.5.
  Vec3 lo, hi;
  m.bounds(lo, hi);
  m.translate((lo + hi) * -0.5f);
  return m;
}

// Scenery origin at the middle of its foot print on the ground.
Mesh grounded(Mesh m) {
  Vec3 lo, hi;
  m.bounds(lo, hi);
  // Puts the lowest vertex at y = 0 and the middle of the x and z bounds on the axis. The bounds
  // include fronds and other overhangs, so the trunk of a leaning palm need not end up at x = 0.
  m.translate({-(lo.x + hi.x) * 0.5f, -lo.y, -(lo.z + hi.z) * 0.5f});
  return m;
}

// Bends the vertices of one part from `first` (laid out along +y from 0 to
// length) into an arc of `angle` radians in the x-y plane.
void bend(Mesh& m, size_t part, unsigned first, float length, float angle) {
  // Chosen so that the line x = 0 keeps its length when bent; the angle must not be zero. For the
  // banana, 3.1 / 1.1 gives a radius of about 2.82, and its tip goes from (0, 3.1) to about (1.54,
  // 2.51), so a positive angle curves towards +x.
  const float radius = length / angle;
  auto& verts = m.part(part).vertices;
  // Runs to the end of the part, so bend a piece right after adding it, before anything else joins
  // the same part.
  for (size_t i = first; i < verts.size(); ++i) {
    Vertex& v = verts[i];
    const float t = v.pos.y / length * angle;
    // Distance from the centre of the arc, which lies at x = radius. The +x side gets a smaller
    // arc and is squeezed, the -x side is stretched. The piece has to stay thinner than the
    // radius, or it would fold over the centre.
    const float r = radius - v.pos.x;
    v.pos = {radius - r * std::cos(t), r * std::sin(t), v.pos.z};
    // Copied first because both new components read the old x and y. The normal turns by the same
    // angle t as the position: one pointing up becomes (sin t, cos t), the direction of the arc
    // there.
    const Vec3 n = v.normal;
    v.normal = normalize({n.x * std::cos(t) + n.y * std::sin(t), -n.x * std::sin(t) + n.y * std::cos(t), n.z});
  }
}

// A rectangle of a texture: its corner (u, v) and its size.
struct UvWindow {
  float u, v, width, height;
};

// Squeezes the texture coordinates of a part's vertices from `first` on
// (laid out over the whole texture, 0 to 1) into a window of it.
void fitUv(Mesh& m, size_t part, unsigned first, const UvWindow& w) {
  auto& verts = m.part(part).vertices;
  // Like bend, this reaches to the end of the part, so it has to follow directly on the piece it
  // is meant for.
  for (size_t i = first; i < verts.size(); ++i) {
    // With a window starting at 0.05 and 0.25 wide, u from 0 to 1 becomes 0.05 to 0.30.
    // Coordinates that repeat past 1 would land outside the window.
    verts[i].u = w.u + verts[i].u * w.width;
    verts[i].v = w.v + verts[i].v * w.height;
  }
}

// Pushes vertices of a part outwards along their normals by smooth noise: rocks.
void roughen(Mesh& m, size_t part, float amount, uint32_t seed) {
  for (Vertex& v : m.part(part).vertices) {
    // The noise depends on position alone, so vertices that share a place along a seam get the
    // same push and the surface stays closed. Values under 0.5 pull inwards.
    const float n = tools::fbm(v.pos.x * 0.23f + 0.5f, v.pos.z * 0.23f + v.pos.y * 0.11f + 0.5f, 2, 3, seed) - 0.5f;
    // The direction is taken from the origin to the vertex, which matches the normal of a ball
    // centred there. Roughen the part before moving it away from the origin.
    v.pos = v.pos + normalize(v.pos) * (n * amount);
  }
}

// A frond: two leaf quads, the outer one drooping.
void frond(Mesh& m, size_t part, Vec3 at, float yaw, float length, float width, float droop) {
  // The leaf is centred, so it is moved by a quarter of the length to put its inner edge at x = 0
  // before it is tilted up and turned. With length 4.2 it covers x from 0 to 2.1.
  m.leaf(part, T().scale(length * 0.5f, 1, width).move(length * 0.25f, 0, 0).rotZ(0.25f).rotY(yaw).move(at.x, at.y, at.z));
  // The tip of the inner quad after its tilt of 0.25, about (2.03, 0.52) for length 4.2. The angle
  // must match the rotZ above, or a gap opens between the two quads.
  const float c = std::cos(0.25f) * length * 0.5f, s = std::sin(0.25f) * length * 0.5f;
  // The outer quad hangs from that tip before the yaw is applied, so both quads turn as one. A
  // larger droop points it further down.
  m.leaf(part, T().scale(length * 0.5f, 1, width * 0.8f).move(length * 0.25f, 0, 0).rotZ(-droop).move(c, s, 0).rotY(yaw).move(at.x, at.y, at.z));
}

Mesh miniBomb() {
  Mesh m = withKinds({206});
  m.sphere(0, T().scale(1, 1.25f, 1), 20, 12);
  m.cylinder(0, T().scale(0.3f, 0.6f, 0.3f).move(0, 1.1f, 0), 1, 0.6f, 12);
  // Moved out along z first and turned afterwards, which spreads the four fins around the axis at
  // quarter turns.
  for (int i = 0; i < 4; ++i) m.box(0, T().scale(0.08f, 0.9f, 0.7f).move(0, -1.2f, 0.5f).rotY(i * PI / 2));
  return centred(m);
}

Mesh blueEye() {
  Mesh m = withKinds({112, 210});
  // A torus lies in the xz plane; the quarter turn about x stands it upright, facing along z.
  m.torus(0, T().rotX(PI / 2).move(0, 0, 0.35f), 1.0f, 0.18f, 32, 10);
  m.cylinder(0, T().scale(0.35f, 1.4f, 0.35f).rotX(-PI / 2).move(0, 0, -0.6f), 1, 0.6f, 12);
  m.sphere(1, T(), 32, 16, 2.0f);
  return centred(m);
}

Mesh launcher() {
  Mesh m = withKinds({206});
  // A quarter turn about x sends +y to +z, so the tube runs from z = -1.5 to 3.5 and the ring
  // below sits on its mouth.
  m.cylinder(0, T().scale(1, 5, 1).rotX(PI / 2).move(0, 1.2f, -1.5f), 0.55f, 0.45f, 20);
  m.torus(0, T().rotX(PI / 2).move(0, 1.2f, 3.5f), 0.5f, 0.12f, 20, 8);
  m.sphere(0, T().scale(0.75f).move(0, 1.2f, -1.6f), 16, 10);
  m.box(0, T().scale(1.3f, 0.6f, 3.0f).move(0, 0.4f, -0.5f));
  // Turned by PI / 2 about z, a cylinder grows towards -x from where it is placed. The right one
  // therefore gets its own width of 0.25 added: it covers 0.85 to 1.10, and the left one -1.10 to
  // -0.85, which keeps the pair symmetric.
  for (float x : {-0.85f, 0.85f})
    m.cylinder(0, T().scale(0.9f, 0.25f, 0.9f).rotZ(PI / 2).move(x + (x > 0 ? 0.25f : 0.0f), 0.3f, -0.5f), 1, 1, 16);
  return centred(m);
}

Mesh mine() {
  Mesh m = withKinds({112, 112});
  m.sphere(0, T().scale(2, 1.4f, 2), 24, 14);
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < 8; ++i) {
      // The tilt is measured from straight up: the first ring leans far out at 1.3, the second
      // stands steeper at 0.5 and is turned by half a step so that its spikes fall between those
      // of the first.
      const float yaw = i * PI / 4 + ring * PI / 8, tilt = ring ? 0.5f : 1.3f;
      m.cylinder(1, T().scale(0.25f, 1.1f, 0.25f).move(0, 1.7f, 0).rotZ(-tilt).rotY(yaw), 1, 0, 8);
    }
  return centred(m);
}

Mesh robotBody() {
  Mesh m = withKinds({206});
  for (float x : {-1.2f, 1.2f}) {
    m.box(0, T().scale(1.2f, 3.5f, 1.4f).move(x, 1.75f, 0), 0.5f);
    m.box(0, T().scale(1.5f, 0.6f, 2.0f).move(x, 0.3f, 0.2f), 0.5f);
  }
  m.box(0, T().scale(5, 4.5f, 3.5f).move(0, 6.0f, 0));
  for (float x : {-3.0f, 3.0f}) {
    m.sphere(0, T().scale(0.8f).move(x, 7.6f, 0), 12, 8);
    // Turned upside down so that the arm hangs from the shoulder, from y = 7.4 down to 3.8, with
    // its wide end on top.
    m.cylinder(0, T().scale(0.45f, 3.6f, 0.45f).rotZ(PI).move(x, 7.4f, 0), 1, 0.8f, 10);
  }
  m.cylinder(0, T().scale(0.9f, 0.8f, 0.9f).move(0, 8.2f, 0), 1, 0.8f, 12);
  return centred(m);
}

Mesh robotHead() {
  Mesh m = withKinds({205, 206});
  m.box(0, T().scale(4, 3.4f, 3.4f));
  // Reaches from y = -5.7 to -1.7, exactly the underside of the head box, whose height is 3.4.
  m.cylinder(0, T().scale(0.7f, 4.0f, 0.7f).move(0, -5.7f, 0), 1, 1, 12);
  m.box(1, T().scale(3.2f, 1.0f, 0.4f).move(0, 0.4f, 1.75f));
  m.cylinder(1, T().scale(0.12f, 1.6f, 0.12f).move(1.2f, 1.7f, 0), 1, 1, 8);
  m.sphere(1, T().scale(0.3f).move(1.2f, 3.4f, 0), 10, 6);
  return m;  // origin at the head's centre: the game places it above the body
}

Mesh robotWalker() {
  Mesh m = withKinds({233, 205, 206, 113});
  m.box(0, T().scale(3.0f, 2.4f, 0.2f).move(0, 5.6f, 1.85f));
  m.box(1, T().scale(4.2f, 4.0f, 3.4f).move(0, 5.5f, 0));
  m.box(1, T().scale(3.0f, 2.2f, 2.6f).move(0, 8.7f, 0));
  for (int i = 0; i < 4; ++i) {
    // Counts through the four corners: x alternates, and z is in front for the first two. The legs
    // then lean inwards, so a foot at z = 1.2 ends near z = 0.14 at y = 3.74, just inside the
    // body, whose underside is at 3.5.
    const float x = i % 2 ? 1.6f : -1.6f, z = i < 2 ? 1.2f : -1.2f;
    m.cylinder(2, T().scale(0.4f, 3.6f, 0.4f).rotX(z > 0 ? -0.3f : 0.3f).move(x, 0.3f, z), 1, 0.8f, 10);
    m.sphere(2, T().scale(0.55f).move(x, 3.6f, z * 0.7f), 10, 6);
  }
  for (float x : {-0.7f, 0.7f}) m.sphere(3, T().scale(0.4f).move(x, 9.0f, 1.3f), 12, 8);
  return centred(m);
}

Mesh rotorGrelk() {
  Mesh m = withKinds({206, 212, 211});
  m.sphere(0, T().scale(3, 2.4f, 3), 28, 16);
  m.cylinder(0, T().scale(0.35f, 1.2f, 0.35f).move(0, 2.2f, 0), 1, 1, 10);
  m.sphere(1, T().scale(2.0f, 1.5f, 0.5f).move(0, -0.2f, 2.75f), 24, 12);
  // Placed at 3.4, the top of the shaft (2.2 + 1.2), and kept in a part of its own so that it gets
  // its own material layer.
  m.cylinder(2, T().scale(4.2f, 0.12f, 4.2f).move(0, 3.4f, 0), 1, 1, 32);
  return centred(m);
}

Mesh mainGrelk() {
  Mesh m = withKinds({210, 300});
  m.sphere(0, T().scale(12, 10, 12), 32, 20);
  // A fixed seed keeps the model the same from run to run. Adding or reordering draws changes the
  // values that come after them.
  tools::Rng rng(17);
  for (int i = 0; i < 8; ++i) {
    const float yaw = i * PI / 4, r = rng.range(3.0f, 4.5f);
    m.sphere(0, T().scale(r).move(10.5f, rng.range(-3.0f, 3.0f), 0).rotY(yaw), 16, 10);
  }
  for (int i = 0; i < 7; ++i) {
    const float yaw = i * 2 * PI / 7;
    m.cylinder(1, T().scale(2.0f, 7.0f + (i % 2) * 3.0f, 2.0f).rotZ(-0.35f).move(4.5f, 8.0f, 0).rotY(yaw), 1, 0, 10);
  }
  m.cylinder(1, T().scale(2.6f, 11.0f, 2.6f).move(0, 9.0f, 0), 1, 0, 12);
  return centred(m);
}

Mesh palmTree() {
  Mesh m = withKinds({235, 118, 207});
  // A trunk of tilted segments leaning a little, wider at the foot.
  Vec3 at{0, 0, 0};
  // The angle of the next segment from upright. It starts at 0 and reaches 0.21 for the seventh.
  float lean = 0;
  for (int s = 0; s < 7; ++s) {
    // The top radius of one segment equals the bottom radius of the next, so the trunk tapers from
    // 0.38 to 0.17 without steps.
    const float r0 = 0.38f - s * 0.03f, r1 = r0 - 0.03f;
    m.cylinder(0, T().scale(1, 1.05f, 1).rotZ(-lean).move(at.x, at.y, at.z), r0, r1, 14, false, 1.0f);
    // Steps to the top of the segment just placed: rotZ(-lean) sends +y to (sin lean, cos lean),
    // and 1.05 is the segment's length. After the loop this is the crown, where the nuts and
    // fronds are attached.
    at = at + Vec3{std::sin(lean) * 1.05f, std::cos(lean) * 1.05f, 0};
    lean += 0.035f;
  }
  for (int i = 0; i < 3; ++i) m.sphere(1, T().scale(0.32f).move(0.35f, -0.3f, 0).rotY(i * 2 * PI / 3).move(at.x, at.y, at.z), 12, 8);
  for (int i = 0; i < 8; ++i) frond(m, 2, at, i * PI / 4 + 0.2f, 4.2f, 0.9f, 0.75f + 0.1f * (i % 3));
  return grounded(m);
}

Mesh palmDamaged() {
  Mesh m = withKinds({203});
  m.cylinder(0, T().scale(1, 2.4f, 1), 0.42f, 0.34f, 14);
  for (int i = 0; i < 6; ++i)
    m.cylinder(0, T().scale(0.12f, 0.6f + 0.3f * (i % 3), 0.12f).move(0.25f, 2.3f, 0).rotY(i * PI / 3), 1, 0, 6);
  // The fallen piece lies almost flat, starting at x = 3.6 and running towards the stump while it
  // rises from y = 0.3 to about 0.6.
  m.cylinder(0, T().scale(1, 3.0f, 1).rotZ(PI / 2 - 0.1f).move(3.6f, 0.3f, 0.8f), 0.3f, 0.26f, 12);
  return grounded(m);
}

Mesh banana() {
  Mesh m = withKinds({114});
  const unsigned first = m.lathe(0, T(), {{0.05f, 0}, {0.2f, 0.25f}, {0.34f, 0.9f}, {0.36f, 1.6f}, {0.3f, 2.4f}, {0.16f, 2.9f}, {0.06f, 3.1f}}, 16);
  // The length of 3.1 is the last height in the profile above; change the two together.
  bend(m, 0, first, 3.1f, 1.1f);
  return centred(m);
}

Mesh babyPalm() {
  Mesh m = withKinds({208, 7});
  for (int i = 0; i < 5; ++i) frond(m, 0, {0, 1.4f, 0}, i * 2 * PI / 5, 1.3f, 0.35f, 0.6f);
  m.cylinder(1, T().scale(1, 1.45f, 1), 0.12f, 0.08f, 10);
  m.cylinder(1, T().scale(1, 0.15f, 1), 0.4f, 0.2f, 12);
  return grounded(m);
}

Mesh sphere() {
  Mesh m({{"sphere", "", 1, 1, 1}});
  m.sphere(0, T().scale(1.5f), 32, 16, 2.0f);
  return m;
}

// An L-profile metal beam of the given length.
Mesh lBeam(float length) {
  Mesh m = withKinds({206});
  // The outline runs counter-clockwise from the outer corner, as prism needs. Scaling z alone sets
  // the length and leaves the 1.3 wide, 0.28 thick profile untouched.
  m.prism(0, T().scale(1, 1, length), {{0, 0}, {1.3f, 0}, {1.3f, 0.28f}, {0.28f, 0.28f}, {0.28f, 1.3f}, {0, 1.3f}}, 1.0f);
  return centred(m);
}

Mesh metalCylinder() {
  Mesh m = withKinds({205});
  m.cylinder(0, T().scale(1, 5, 1), 1.2f, 1.2f, 24, true, 2.0f);
  m.torus(0, T().move(0, 0.15f, 0), 1.2f, 0.12f, 24, 8);
  m.torus(0, T().move(0, 4.85f, 0), 1.2f, 0.12f, 24, 8);
  return centred(m);
}

Mesh buildingPlane() {
  Mesh m = withKinds({206});
  m.box(0, T().scale(5, 0.3f, 2.2f));
  for (float x : {-2.0f, 0.0f, 2.0f}) m.box(0, T().scale(0.3f, 0.2f, 2.0f).move(x, -0.25f, 0));
  return centred(m);
}

Mesh bridgeStop() {
  Mesh m = withKinds({7, 113});
  m.box(0, T().scale(0.45f, 2.0f, 0.45f).move(0, 1.0f, 0), 1.0f);
  m.box(0, T().scale(1.4f, 0.25f, 0.3f).move(0, 1.5f, 0));
  m.box(0, T().scale(0.9f, 0.2f, 0.9f).move(0, 0.1f, 0));
  m.sphere(1, T().scale(0.32f).move(0, 2.1f, 0), 12, 8);
  // Stood upright as a flag. Its z of 0.24 keeps it just in front of the post's face at 0.225, so
  // the surfaces do not coincide.
  m.leaf(1, T().scale(0.6f, 1, 0.4f).rotX(PI / 2).move(0.35f, 1.85f, 0.24f));
  return grounded(m);
}

Mesh axe() {
  Mesh m = withKinds({112, 8, 7});
  m.cylinder(0, T().scale(1, 0.6f, 1).move(0, 3.1f, 0), 0.2f, 0.2f, 12);
  m.prism(1, T().scale(1, 1, 0.15f).move(0, 3.4f, 0), {{-0.15f, -0.5f}, {0.9f, -0.9f}, {1.2f, 0.0f}, {0.9f, 0.9f}, {-0.15f, 0.5f}}, 1.0f);
  m.cylinder(2, T().scale(1, 4.2f, 1), 0.14f, 0.12f, 12);
  return centred(m);
}

Mesh stick() {
  Mesh m = withKinds({7});
  m.cylinder(0, T().scale(1, 7.5f, 1), 0.26f, 0.2f, 10, true, 1.0f);
  m.cylinder(0, T().scale(1, 1.2f, 1).rotZ(-0.7f).move(0.1f, 4.5f, 0), 0.09f, 0.04f, 6);
  return centred(m);
}

Mesh buddy() {
  Mesh m = withKinds({205, 206, 112, 206});
  m.lathe(0, T().move(0, 3.0f, 0), {{0.1f, 0}, {2.4f, 0.3f}, {2.8f, 2.5f}, {2.4f, 5.0f}, {1.0f, 5.6f}, {0.1f, 5.7f}}, 24);
  m.sphere(0, T().scale(2.6f, 2.3f, 2.6f).move(0, 11.0f, 0), 24, 14);
  for (float x : {-3.1f, 3.1f}) {
    m.cylinder(1, T().scale(0.5f, 3.6f, 0.5f).rotZ(x > 0 ? 2.8f : -2.8f).move(x, 7.8f, 0), 1, 0.8f, 10);
    m.sphere(1, T().scale(0.7f).move(x * 1.15f, 4.4f, 0), 10, 6);
  }
  m.box(2, T().scale(3.4f, 1.3f, 0.6f).move(0, 11.2f, 2.15f));
  m.cylinder(3, T().scale(0.12f, 1.6f, 0.12f).move(0, 13.1f, 0), 1, 1, 8);
  m.sphere(3, T().scale(0.35f).move(0, 14.8f, 0), 10, 6);
  // The wheel grows 0.6 towards -x, so adding 0.3 centres it on x = -1.6 or 1.6.
  for (float x : {-1.6f, 1.6f}) m.cylinder(3, T().scale(1.4f, 0.6f, 1.4f).rotZ(PI / 2).move(x + 0.3f, 1.4f, 0), 1, 1, 16);
  return centred(m);
}

Mesh woodenTower() {
  Mesh m = withKinds({8, 219, 112, 215});
  m.cylinder(0, T().scale(1, 4.0f, 1).move(0, 10.8f, 0), 5.2f, 0.0f, 24, true, 3.0f);
  // Left without caps because the base covers the bottom and the roof's own cap closes the top, at
  // 0.8 + 10 = 10.8.
  m.cylinder(1, T().scale(1, 10.0f, 1).move(0, 0.8f, 0), 4.0f, 3.7f, 24, false, 4.0f);
  // The wall narrows from 4.0 to 3.7, so z follows its radius at the height of the piece: about
  // 3.95 for the door at y = 2.4 and 3.8 for the windows at 7.5.
  m.box(2, T().scale(2.0f, 3.2f, 0.3f).move(0, 2.4f, 3.95f));
  // Starts at a quarter turn, which leaves the +z side to the door and puts the windows on the
  // other three.
  for (int i = 0; i < 3; ++i) m.box(2, T().scale(1.2f, 1.2f, 0.3f).move(0, 7.5f, 3.8f).rotY(PI / 2 + i * PI / 2));
  m.cylinder(3, T().scale(1, 0.8f, 1), 5.0f, 4.6f, 24, true, 3.0f);
  return grounded(m);
}

Mesh chest() {
  Mesh m = withKinds({220, 219});
  m.box(0, T().scale(1.4f, 0.7f, 0.9f).move(0, 0.35f, 0));
  m.box(0, T().scale(1.42f, 0.3f, 0.92f).move(0, 0.85f, 0));
  for (float x : {-0.55f, 0.55f}) m.box(1, T().scale(0.12f, 1.02f, 0.96f).move(x, 0.5f, 0));
  m.box(1, T().scale(0.2f, 0.25f, 0.08f).move(0, 0.68f, 0.48f));
  return centred(m);
}

Mesh chestGrelk() {
  Mesh m = withKinds({206});
  m.box(0, T().scale(3.2f, 1.8f, 3.2f).move(0, 0.9f, 0));
  // The funnel: outer wall, inner wall (facing the axis) and a rolled rim.
  m.lathe(0, T().move(0, 1.8f, 0), {{1.2f, 0}, {1.6f, 0.8f}, {2.0f, 1.6f}}, 24);
  // Listed from top to bottom, the reverse of the outer wall, which turns the faces towards the
  // axis. The radii are 0.15 smaller than outside.
  m.lathe(0, T().move(0, 1.8f, 0), {{1.85f, 1.6f}, {1.45f, 0.8f}, {1.05f, 0.05f}}, 24);
  // Sits midway between the walls at their top edge, 1.8 + 1.6 = 3.4. The tube radius of 0.08 is a
  // little over half the 0.15 gap and so covers it.
  m.torus(0, T().move(0, 3.4f, 0), 1.93f, 0.08f, 24, 6);
  return centred(m);
}

Mesh sphereMagic() {
  Mesh m = withKinds({221});
  m.sphere(0, T().scale(3.0f), 48, 24, 4.0f);
  return m;
}

Mesh sphereFactory() {
  Mesh m = withKinds({222, 300, 223});
  m.lathe(0, T(), {{3.2f, 0}, {3.3f, 0.6f}, {2.9f, 1.6f}, {2.1f, 2.6f}, {1.0f, 3.2f}, {0.05f, 3.35f}}, 28, 3.0f);
  for (int i = 0; i < 3; ++i)
    m.cylinder(1, T().scale(0.45f, 1.4f, 0.45f).rotZ(-0.5f).move(1.6f, 2.3f, 0).rotY(i * 2 * PI / 3), 1, 0.1f, 10);
  m.torus(2, T().move(0, 0.5f, 0), 3.35f, 0.3f, 32, 10);
  return grounded(m);
}

// The fuel barrel is drawn at scale 1 over a body of 0.3 x 0.5 x 0.3: the
// drum (1.0 wide, 1.2 high as drawn here) is shrunk to that box, so that it
// stands on the ground its body rests on. Drawn larger than its body, its
// lower part and bottom sank into the floor.
constexpr float kBarrelWidth = 0.3f, kBarrelHeight = 0.5f;
// A stretch of the barrel texture between two hoops, clear of the hazard
// band and the goo: plain paint for the lids.
constexpr UvWindow kBarrelPlainPaint{0.05f, 0.6f, 0.25f, 0.2f};

Mesh barrelOGoo() {
  Mesh m = withKinds({224, 112});
  const float across = kBarrelWidth / 1.0f, up = kBarrelHeight / 1.2f;
  // The shrink comes after the piece's own moves, so it scales positions as well as sizes: a ring
  // at y = 1.18 lands near 0.49. The lambda returns a copy, not a reference to its local
  // parameter.
  const auto fit = [&](Transform t) { return t.scale(across, up, across); };
  m.lathe(0, fit(T()), {{0.42f, 0}, {0.47f, 0.3f}, {0.5f, 0.6f}, {0.47f, 0.9f}, {0.42f, 1.2f}}, 20);
  // The lids are the drum's painted steel: layer 1 is the game's opaque
  // black, which no light brightens, so only the rims belong there.
  for (float y : {-0.01f, 1.19f}) {
    // The first index goes to fitUv before the next lid is added, so the drum's own coordinates
    // and the other lid are left alone.
    const unsigned lid = m.cylinder(0, fit(T().scale(1, 0.02f, 1).move(0, y, 0)), 0.42f, 0.42f, 20);
    fitUv(m, 0, lid, kBarrelPlainPaint);
  }
  for (float y : {0.02f, 1.18f}) m.torus(1, fit(T().move(0, y, 0)), 0.43f, 0.035f, 20, 6);
  return centred(m);
}

Mesh woodPlank() {
  Mesh m = withKinds({219});
  m.box(0, T().scale(3.0f, 0.2f, 0.6f).move(0, 0.1f, 0), 1.0f);
  return grounded(m);
}

Mesh bananaSplit() {
  Mesh m({{"bowl", a::textureMagicBlue, 0.75f, 0.9f, 1.0f},
          {"banana", "", 0.97f, 0.85f, 0.3f},
          {"scoops", a::textureChocolate, 1, 1, 1},
          {"cherry", "", 0.85f, 0.1f, 0.15f}});
  // The profile climbs the outside to the rim at 1.6 and comes back down the inside, so a single
  // lathe gives both faces of the bowl.
  m.lathe(0, T(), {{0.3f, 0}, {0.35f, 0.1f}, {1.4f, 0.5f}, {1.6f, 0.8f}, {1.5f, 0.82f}, {1.3f, 0.55f}, {0.3f, 0.2f}}, 28);
  for (float z : {-0.45f, 0.45f}) {
    const unsigned first = m.lathe(1, T(), {{0.05f, 0}, {0.2f, 0.3f}, {0.25f, 1.2f}, {0.2f, 2.2f}, {0.05f, 2.5f}}, 12);
    // Bent while it still stands along +y, as bend expects; the loop below then lays it down.
    bend(m, 1, first, 2.5f, 0.5f);
    // Taken after the lathe has added its vertices. Adding more to this part while the reference
    // is in use could move the storage under an iteration.
    auto& v = m.part(1).vertices;
    // Lay the banana half along x, flattened: (x, y, z) -> (y, -0.4 x, z);
    // normals go through the inverse transpose of that map.
    for (size_t i = first; i < v.size(); ++i) {
      const Vec3 p = v[i].pos, n = v[i].normal;
      // The minus sign keeps the determinant of the map positive (0.4), so triangles keep their
      // winding. A plain swap of x and y would mirror the piece and turn it inside out.
      v[i].pos = Vec3{p.y - 1.25f, 0.85f - p.x * 0.4f, p.z + z};
      v[i].normal = normalize({n.y, -2.5f * n.x, n.z});
    }
  }
  for (int i = 0; i < 3; ++i) m.sphere(2, T().scale(0.45f).move(-0.7f + i * 0.7f, 1.1f, 0), 16, 10);
  m.sphere(3, T().scale(0.14f).move(0, 1.65f, 0), 10, 6);
  return centred(m);
}

Mesh seed() {
  Mesh m = withKinds({3});
  m.sphere(0, T().scale(0.8f, 1.1f, 0.8f), 16, 10);
  m.cylinder(0, T().scale(1, 0.8f, 1).move(0, 0.9f, 0), 0.1f, 0.05f, 8);
  m.leaf(0, T().scale(0.5f, 1, 0.25f).rotZ(0.5f).move(0.25f, 1.65f, 0));
  return centred(m);
}

Mesh sugar() {
  Mesh m({{"sugar", "", 0.98f, 0.98f, 0.95f}});
  m.box(0, T().scale(1.0f).move(-0.6f, 0.5f, 0));
  m.box(0, T().scale(1.0f).rotY(0.4f).move(0.6f, 0.5f, 0.2f));
  m.box(0, T().scale(1.0f).rotY(-0.2f).move(0.0f, 1.5f, 0.1f));
  return centred(m);
}

Mesh seedGrowing() {
  Mesh m = withKinds({214});
  m.cylinder(0, T().scale(1, 1.6f, 1), 0.08f, 0.05f, 8);
  // Four fronds climb the 1.6 high stem at 0.5, 0.85, 1.2 and 1.55, a quarter turn apart, and
  // shorten from 0.9 to 0.6.
  for (int i = 0; i < 4; ++i) frond(m, 0, {0, 0.5f + i * 0.35f, 0}, i * PI / 2 + 0.4f, 0.9f - i * 0.1f, 0.3f, 0.4f);
  return grounded(m);
}

Mesh oilPlatform() {
  Mesh m = withKinds({228, 112});
  m.cylinder(0, T().scale(1, 5.0f, 1).move(-1.4f, 0.6f, 0), 0.9f, 0.9f, 20, true, 2.0f);
  m.sphere(0, T().scale(1.6f, 1.2f, 1.6f).move(1.4f, 1.8f, 0), 20, 12);
  m.box(0, T().scale(5.2f, 0.4f, 3.4f).move(0, 0.4f, 0));
  for (float x : {-2.3f, 2.3f})
    for (float z : {-1.4f, 1.4f}) m.cylinder(1, T().scale(0.18f, 0.4f, 0.18f).move(x, 0, z), 1, 1, 8);
  // Turned the other way, this pipe grows towards +x from -1.0 to 1.8, where it meets the upright
  // pipe that rises from the top of the tank at y = 3.0.
  m.cylinder(1, T().scale(0.2f, 2.8f, 0.2f).rotZ(-PI / 2).move(-1.0f, 3.4f, 0), 1, 1, 8);
  m.cylinder(1, T().scale(0.2f, 1.5f, 0.2f).move(1.8f, 3.0f, 0), 1, 1, 8);
  m.torus(1, T().move(-1.4f, 5.6f, 0), 0.9f, 0.08f, 20, 6);
  return grounded(m);
}

Mesh portal() {
  Mesh m = withKinds({117, 231});
  m.torus(0, T().rotX(PI / 2).move(0, 1.1f, 0), 0.8f, 0.08f, 32, 8);
  m.cylinder(1, T().scale(1, 0.1f, 1), 0.5f, 0.5f, 32);
  return grounded(m);
}

Mesh box() {
  Mesh m = withKinds({232});
  m.box(0, T());
  return m;
}

Mesh circuitBoard() {
  Mesh m = withKinds({233});
  m.box(0, T().scale(0.25f, 0.06f, 0.4f));
  return m;
}

Mesh sugarPlant() {
  Mesh m = withKinds({116, 116, 214});
  tools::Rng rng(29);
  for (int i = 0; i < 5; ++i) {
    const float x = rng.range(-1.2f, 1.2f), z = rng.range(-1.2f, 1.2f), h = rng.range(14.0f, 19.0f);
    const float tilt = rng.range(-0.08f, 0.08f);
    m.cylinder(0, T().scale(1, h, 1).rotZ(tilt).move(x, 0, z), 0.35f, 0.25f, 10, true, 1.0f);
    // The rings follow the tilted cane: rotZ(tilt) moves a point at height y sideways by
    // -sin(tilt) * y. They stop one unit below the top, so a cane of height 14 gets four, at 2.5,
    // 5.5, 8.5 and 11.5.
    for (float y = 2.5f; y < h - 1; y += 3.0f) m.torus(1, T().move(x + std::sin(-tilt) * y, y, z), 0.34f, 0.07f, 10, 5);
    for (int l = 0; l < 3; ++l) frond(m, 2, {x - tilt * h, h * (0.6f + 0.15f * l), z}, rng.range(0, 2 * PI), 4.5f, 0.6f, 0.9f);
  }
  Vec3 lo, hi;
  m.bounds(lo, hi);
  m.translate({-(lo.x + hi.x) * 0.5f, -(lo.y + hi.y) * 0.5f, -(lo.z + hi.z) * 0.5f});
  return m;
}

Mesh woodLog() {
  Mesh m = withKinds({203, 220});
  // No caps here: the discs below close the ends in a part of their own, so that the cut faces get
  // a different material.
  m.cylinder(0, T().scale(1, 3.0f, 1).rotZ(PI / 2).move(1.5f, 0, 0), 0.15f, 0.15f, 14, false, 1.0f);
  // A disc is seen from one side and faces +y, so the right end turns it towards +x and the left
  // end towards -x.
  for (float x : {-1.5f, 1.5f}) m.disc(1, T().rotZ(x > 0 ? -PI / 2 : PI / 2).move(x, 0, 0), 0.15f, 14);
  return centred(m);
}

Mesh fenceDamaged() {
  Mesh m = withKinds({203});
  for (float x : {-1.4f, 0.0f, 1.4f}) m.box(0, T().scale(0.18f, 1.3f - (x > 1 ? 0.4f : 0.0f), 0.18f).move(x, 0.65f, 0), 1.0f);
  m.box(0, T().scale(2.9f, 0.14f, 0.06f).move(0, 1.0f, 0.1f));
  m.box(0, T().scale(1.6f, 0.14f, 0.06f).rotZ(-0.35f).move(-0.6f, 0.45f, 0.1f));
  m.box(0, T().scale(1.2f, 0.14f, 0.06f).rotZ(0.9f).rotY(0.3f).move(1.9f, 0.35f, 0.5f));
  return grounded(m);
}

Mesh stoneMine() {
  Mesh m = withKinds({236, 228});
  m.box(0, T().scale(2.6f, 1.6f, 2.4f).move(0, 0.8f, 0), 2.0f);
  m.prism(0, T().scale(1, 1, 2.4f).move(0, 1.6f, 0), {{-1.3f, 0}, {1.3f, 0}, {0, 0.5f}}, 1.0f);
  m.box(1, T().scale(1.1f, 1.1f, 0.1f).move(0, 0.55f, 1.22f));
  m.box(1, T().scale(1.0f, 0.35f, 0.7f).move(0, 0.18f, 1.7f));
  return centred(m);
}

Mesh stone(uint32_t seed) {
  Mesh m = withKinds({218});
  m.sphere(0, T(), 18, 10);
  roughen(m, 0, 0.45f, seed);
  // Flattened to half height after the roughening, which needs the round ball, so the bumps are
  // squashed along with it.
  for (Vertex& v : m.part(0).vertices) v.pos = {v.pos.x * 1.0f, v.pos.y * 0.5f, v.pos.z * 1.0f};
  return centred(m);
}

Mesh houseDroven() {
  Mesh m = withKinds({217});
  m.box(0, T().scale(6.0f, 4.0f, 5.0f).move(0, 2.0f, 0), 1.0f);
  // Starts at the top of the walls and overhangs them by 0.4 at the sides and 0.3 at front and
  // back.
  m.prism(0, T().scale(1, 1, 5.6f).move(0, 4.0f, 0), {{-3.4f, 0}, {3.4f, 0}, {0, 2.6f}}, 0.25f);
  m.box(0, T().scale(0.8f, 1.8f, 0.8f).move(1.8f, 5.6f, -1.0f));
  return grounded(m);
}

// ---- animated models -------------------------------------------------------

std::pair<Mesh, Animation> catapult() {
  Mesh m = withKinds({236, 228, 220});
  m.box(0, T().scale(10, 1.6f, 8).move(0, 0.8f, 0), 3.0f);
  for (float x : {-2.6f, 2.6f}) {
    m.prism(2, T().scale(1, 1, 0.6f).rotY(PI / 2).move(x, 1.6f, 0), {{-1.6f, 0}, {1.6f, 0}, {0.3f, 3.2f}, {-0.3f, 3.2f}}, 0.5f);
  }
  m.cylinder(2, T().scale(0.3f, 5.8f, 0.3f).rotZ(PI / 2).move(2.9f, 4.6f, 0), 1, 1, 10);
  m.box(2, T().scale(1.4f, 1.4f, 1.4f).move(0, 2.3f, 3.2f));  // stop block
  // The throwing arm lies back along -z, pivoting on the axle at (0, 4.6, 0).
  const unsigned armFirst = m.vertexCount(1);
  // Reaches from z = -6.8 to 1.2, so the pivot at z = 0 leaves a long end for the bucket and a
  // short one in front.
  m.box(1, T().scale(0.6f, 0.5f, 8.0f).move(0, 4.6f, -2.8f));
  m.lathe(1, T().move(0, 4.85f, -6.6f), {{0.1f, 0}, {1.1f, 0.3f}, {1.2f, 0.9f}, {1.0f, 0.95f}, {0.9f, 0.4f}, {0.05f, 0.35f}}, 16);
  // The bone gets one contiguous range, so nothing but arm pieces may be added to part 1 between
  // the two counts.
  const unsigned armCount = m.vertexCount(1) - armFirst;
  Vec3 lo, hi;
  m.bounds(lo, hi);
  // The same shift as grounded, worked out here because the bone's pivot has to move by it too;
  // otherwise the arm would swing about a point off the axle.
  const Vec3 shift{-(lo.x + hi.x) * 0.5f, -lo.y, -(lo.z + hi.z) * 0.5f};
  m.translate(shift);

  Animation anim;
  anim.fps = 30.0f;
  Bone arm{"arm", Vec3{0, 4.6f, 0} + shift, {{1, armFirst, armCount}}, {}};
  // Frames 0 to 70: rest, a fast throw over the top to frame 14, a rebound,
  // then the arm is wound back down by frame 70.
  const int last = a::catapultThrowLastFrame;
  // Writes one key past the last frame. The wind-back divides by last - 22, so the last frame has
  // to lie beyond 22.
  for (int f = 0; f <= last + 1; ++f) {
    float ang;
    if (f <= 14) {
      const float t = f / 14.0f;
      // Grows with the square of time: 0.475 at frame 7 and the full 1.9 radians at frame 14.
      ang = 1.9f * t * t;  // accelerate
    } else if (f <= 22) {
      const float t = (f - 14) / 8.0f;
      // Dips from 1.9 to 1.65 at frame 18 and is back at 1.9 by frame 22, so it joins the phases
      // on both sides without a jump.
      ang = 1.9f - 0.25f * std::sin(t * PI);  // rebound against the stop
    } else {
      const float t = std::min(1.0f, (f - 22) / static_cast<float>(last - 22));
      // Eases in and out: the arm starts and stops with no speed and is halfway, at 0.95, when t
      // is 0.5. The cap on t holds the extra key at rest.
      ang = 1.9f * (1.0f - (t * t * (3 - 2 * t)));  // wind back
    }
    // Positive angle about -x lifts the arm's bucket end (at -z) up and over.
    arm.keys.push_back({axisAngle({-1, 0, 0}, ang), {0, 0, 0}, {1, 1, 1}});
  }
  anim.bones.push_back(arm);
  return {m, anim};
}

std::pair<Mesh, Animation> treeBreathing() {
  Mesh m = withKinds({226, 226});
  m.cylinder(0, T().scale(1, 3.2f, 1), 0.55f, 0.3f, 16, true, 1.0f);
  for (int i = 0; i < 4; ++i)
    m.cylinder(0, T().scale(0.12f, 1.6f, 0.12f).rotZ(-0.8f).move(0, 2.2f + i * 0.3f, 0).rotY(i * PI / 2 + 0.4f), 1, 0.5f, 8);
  const unsigned first = m.vertexCount(1);
  tools::Rng rng(41);
  m.sphere(1, T().scale(2.0f, 1.7f, 2.0f).move(0, 4.6f, 0), 20, 12);
  for (int i = 0; i < 6; ++i) {
    const float yaw = i * PI / 3;
    m.sphere(1, T().scale(rng.range(0.9f, 1.3f)).move(1.8f, rng.range(3.6f, 5.4f), 0).rotY(yaw), 14, 8);
  }
  const unsigned count = m.vertexCount(1) - first;
  // Shifts vertices without reordering them, so the range counted above stays valid. The trunk
  // starts at y = 0, so heights stay as drawn and the crown's pivot at 3.2 is still the top of the
  // trunk.
  m = grounded(m);

  Animation anim;
  anim.fps = 25.0f;
  Bone crown{"crown", {0, 3.2f, 0}, {{1, first, count}}, {}};
  const int last = a::treeBreathingLastFrame;
  for (int f = 0; f <= last + 1; ++f) {
    // One slow breath per loop: frame 0 and the frame after the last match.
    const float s = 1.0f + 0.08f * std::sin(2.0f * PI * f / (last + 1));
    crown.keys.push_back({Quat{}, {0, 0, 0}, {s, s, s}});
  }
  anim.bones.push_back(crown);
  return {m, anim};
}

std::pair<Mesh, Animation> drill() {
  Mesh m = withKinds({226, 112, 240, 241});
  m.cylinder(0, T().scale(1, 2.6f, 1).rotX(PI / 2).move(0, 0, -1.6f), 0.7f, 0.6f, 18);
  m.box(0, T().scale(0.9f, 1.2f, 1.4f).move(0, -0.4f, -1.2f));
  m.box(1, T().scale(0.45f, 1.7f, 0.6f).rotX(0.25f).move(0, -1.5f, -1.4f));
  const unsigned bitFirst = m.vertexCount(2);
  m.cylinder(2, T().scale(1, 2.2f, 1).rotX(PI / 2).move(0, 0, 1.0f), 0.45f, 0.0f, 16, true, 2.0f);
  // The rings sit slightly inside the cone, whose radius is about 0.38 here and 0.25 at z = 2.0,
  // so that about half of each tube stands out.
  m.torus(2, T().rotX(PI / 2).move(0, 0, 1.35f), 0.36f, 0.07f, 16, 6);
  m.torus(2, T().rotX(PI / 2).move(0, 0, 2.0f), 0.22f, 0.06f, 16, 6);
  const unsigned bitCount = m.vertexCount(2) - bitFirst;
  for (float x : {-0.47f, 0.47f}) m.box(3, T().scale(0.05f, 0.9f, 1.2f).move(x, -0.4f, -1.2f));

  Animation anim;
  anim.fps = 25.0f;
  Bone bit{"bit", {0, 0, 1.0f}, {{2, bitFirst, bitCount}}, {}};
  const int last = a::drillTurnLastFrame;
  // Two full turns about z spread over last + 1 frames, so the extra key shows the same pose as
  // frame 0. The bit is built around the z axis and turns in place; the model is not shifted, so
  // its pivot needs no correction.
  for (int f = 0; f <= last + 1; ++f)
    bit.keys.push_back({axisAngle({0, 0, 1}, 2.0f * PI * 2.0f * f / (last + 1)), {0, 0, 0}, {1, 1, 1}});
  anim.bones.push_back(bit);
  return {m, anim};
}

}  // namespace

// Lists the builders by mesh asset name without running them here. Shapes that take a parameter,
// the two beams and the two stones, are wrapped in lambdas so that they too can be called without
// arguments. Should two entries share a name, the map would silently keep the first.
std::map<std::string, StaticModel> staticModels() {
  return {
      {a::meshMiniBomb, {miniBomb}},
      {a::meshBlueEye, {blueEye}},
      {a::meshLauncher, {launcher}},
      {a::meshMine, {mine}},
      {a::meshRobot1Body, {robotBody}},
      {a::meshRobot1Head, {robotHead}},
      {a::meshRobot2, {robotWalker}},
      {a::meshGrelk3, {rotorGrelk}},
      {a::meshMainGrelk, {mainGrelk}},
      {a::meshPalmTree, {palmTree}},
      {a::meshPalmDamaged, {palmDamaged}},
      {a::meshBanana, {banana}},
      {a::meshBabyPalm, {babyPalm}},
      {a::meshSphere, {sphere}},
      {a::meshHalvSquadLong, {[] { return lBeam(5.0f); }}},
      {a::meshHalvSquad, {[] { return lBeam(3.0f); }}},
      {a::meshCylinder, {metalCylinder}},
      {a::meshBuildingPlaneLong, {buildingPlane}},
      {a::meshBridgeStop, {bridgeStop}},
      {a::meshAxe, {axe}},
      {a::meshStick, {stick}},
      {a::meshBuddy, {buddy}},
      {a::meshTowerWooden, {woodenTower}},
      {a::meshChest, {chest}},
      {a::meshChestGrelk, {chestGrelk}},
      {a::meshSphereMagic, {sphereMagic}},
      {a::meshSphereFactory, {sphereFactory}},
      {a::meshBarrelOGoo, {barrelOGoo}},
      {a::meshWoodPlank, {woodPlank}},
      {a::meshBananaSplit, {bananaSplit}},
      {a::meshSeed, {seed}},
      {a::meshSugar, {sugar}},
      {a::meshSeedGrowing, {seedGrowing}},
      {a::meshOilPlatform, {oilPlatform}},
      {a::meshPortal, {portal}},
      {a::meshBox, {box}},
      {a::meshCircuitBoard, {circuitBoard}},
      {a::meshSugarPlant, {sugarPlant}},
      {a::meshWoodLog, {woodLog}},
      {a::meshFenceDamaged, {fenceDamaged}},
      {a::meshStoneMine, {stoneMine}},
      {a::meshStone1, {[] { return stone(51); }}},
      {a::meshStone2, {[] { return stone(52); }}},
      {a::meshHouseDroven, {houseDroven}},
  };
}

// Kept apart from the static table because these builders return a mesh and its animation as a
// pair: the bones refer to vertex ranges of exactly that mesh, so the two must stay together.
std::map<std::string, AnimatedModel> animatedModels() {
  return {
      {a::meshCatapult, {catapult}},
      {a::meshTreeBreathing, {treeBreathing}},
      {a::meshDrill, {drill}},
  };
}

}  // namespace tools::models
