// The generated models: every mesh file loads through the rendering engine's
// loaders with one mesh buffer per material layer the model table gives it,
// its faces turn outwards, pictures stand upright on its sides, its material
// library names textures that exist, and the three B3D meshes carry the
// frames the game plays.

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/assets/AssetNames.h"
#include "tests/assets/NullEngineSuite.h"

namespace {

namespace a = grelk::assets;
using namespace irr;

// Layers per mesh, from the game's model table (the most any entry uses).
const std::map<std::string, u32>& expectedLayers() {
  static const std::map<std::string, u32> table = {
      {a::meshMiniBomb, 1},      {a::meshBlueEye, 2},        {a::meshLauncher, 1},     {a::meshMine, 2},
      {a::meshRobot1Body, 1},    {a::meshRobot1Head, 2},     {a::meshRobot2, 4},       {a::meshGrelk3, 3},
      {a::meshMainGrelk, 2},     {a::meshPalmTree, 3},       {a::meshPalmDamaged, 1},  {a::meshBanana, 1},
      {a::meshBabyPalm, 2},      {a::meshSphere, 1},         {a::meshHalvSquadLong, 1}, {a::meshHalvSquad, 1},
      {a::meshCylinder, 1},      {a::meshBuildingPlaneLong, 1}, {a::meshBridgeStop, 2}, {a::meshAxe, 3},
      {a::meshStick, 1},         {a::meshBuddy, 4},          {a::meshTowerWooden, 4},  {a::meshChest, 2},
      {a::meshChestGrelk, 1},    {a::meshSphereMagic, 1},    {a::meshSphereFactory, 3}, {a::meshBarrelOGoo, 2},
      {a::meshWoodPlank, 1},     {a::meshBananaSplit, 4},    {a::meshSeed, 1},         {a::meshSugar, 1},
      {a::meshSeedGrowing, 1},   {a::meshOilPlatform, 2},    {a::meshPortal, 2},       {a::meshBox, 1},
      {a::meshCircuitBoard, 1},  {a::meshSugarPlant, 3},     {a::meshWoodLog, 2},      {a::meshFenceDamaged, 1},
      {a::meshStoneMine, 2},     {a::meshStone1, 1},         {a::meshStone2, 1},       {a::meshHouseDroven, 1},
      {a::meshCatapult, 3},      {a::meshTreeBreathing, 2},  {a::meshDrill, 4}};
  return table;
}

class MeshFiles : public assettest::NullEngineSuite {
 protected:
  static scene::IAnimatedMesh* load(const std::string& name) {
    return device->getSceneManager()->getMesh(name.c_str());
  }
};

// +1 when the faces wind so that their geometric normal agrees with the
// vertex normals, -1 when it disagrees, 0 when a mesh mixes both.
int windingAgainstNormals(scene::IMesh* mesh) {
  int agree = 0, disagree = 0;
  for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
    scene::IMeshBuffer* buf = mesh->getMeshBuffer(b);
    const u16* idx = buf->getIndices();
    for (u32 i = 0; i + 2 < buf->getIndexCount(); i += 3) {
      const core::vector3df p0 = buf->getPosition(idx[i]), p1 = buf->getPosition(idx[i + 1]),
                            p2 = buf->getPosition(idx[i + 2]);
      const core::vector3df face = (p1 - p0).crossProduct(p2 - p0);
      if (face.getLength() < 1e-6f) continue;
      const core::vector3df n = buf->getNormal(idx[i]) + buf->getNormal(idx[i + 1]) + buf->getNormal(idx[i + 2]);
      (face.dotProduct(n) > 0 ? agree : disagree)++;
    }
  }
  if (disagree == 0 && agree > 0) return 1;
  if (agree == 0 && disagree > 0) return -1;
  return 0;
}

TEST_F(MeshFiles, EveryMeshLoadsWithOneBufferPerMaterialLayer) {
  ASSERT_EQ(a::meshFiles().size(), 47u);
  int objWinding = 0;
  for (const std::string& name : a::meshFiles()) {
    SCOPED_TRACE(name);
    scene::IAnimatedMesh* mesh = load(name);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(expectedLayers().count(name), 1u);
    EXPECT_EQ(mesh->getMeshBufferCount(), expectedLayers().at(name));
    scene::IMesh* frame0 = mesh->getMesh(0);
    for (u32 b = 0; b < frame0->getMeshBufferCount(); ++b) EXPECT_GT(frame0->getMeshBuffer(b)->getIndexCount(), 0u);
    const int winding = windingAgainstNormals(frame0);
    EXPECT_NE(winding, 0) << "faces turn both ways";
    // OBJ and B3D faces must end up wound the same way in the engine.
    if (objWinding == 0) objWinding = winding;
    EXPECT_EQ(winding, objWinding);
  }
}

TEST_F(MeshFiles, MaterialLibrariesNameTexturesThatExist) {
  for (const std::string& name : a::meshFiles()) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".obj") continue;
    SCOPED_TRACE(name);
    std::ifstream mtl(name.substr(0, name.size() - 4) + ".mtl");
    ASSERT_TRUE(mtl.good());
    std::string line;
    while (std::getline(mtl, line)) {
      if (line.rfind("map_Kd ", 0) != 0) continue;
      const std::string texture = line.substr(7);
      EXPECT_TRUE(std::ifstream(texture).good()) << texture;
    }
  }
}

struct Bounds {
  core::aabbox3df box;
  std::vector<core::vector3df> points;
};

Bounds bufferAt(scene::IAnimatedMesh* mesh, s32 frame, u32 buffer) {
  scene::IMeshBuffer* buf = mesh->getMesh(frame)->getMeshBuffer(buffer);
  Bounds b;
  b.box.reset(buf->getPosition(0));
  for (u32 i = 0; i < buf->getVertexCount(); ++i) {
    b.points.push_back(buf->getPosition(i));
    b.box.addInternalPoint(buf->getPosition(i));
  }
  return b;
}

TEST_F(MeshFiles, AnimatedMeshesHaveTheFramesTheGamePlays) {
  const std::map<std::string, u32> frames = {{a::meshCatapult, a::catapultThrowLastFrame + 1},
                                             {a::meshTreeBreathing, a::treeBreathingLastFrame + 1},
                                             {a::meshDrill, a::drillTurnLastFrame + 1}};
  for (const auto& [name, count] : frames) {
    SCOPED_TRACE(name);
    scene::IAnimatedMesh* mesh = load(name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
    EXPECT_EQ(mesh->getFrameCount(), count);
  }
}

TEST_F(MeshFiles, CatapultArmSwingsUpWhileTheBaseStands) {
  scene::IAnimatedMesh* mesh = load(a::meshCatapult);
  ASSERT_NE(mesh, nullptr);
  const Bounds base0 = bufferAt(mesh, 0, 0), arm0 = bufferAt(mesh, 0, 1);
  const Bounds base14 = bufferAt(mesh, 14, 0), arm14 = bufferAt(mesh, 14, 1);
  const Bounds arm70 = bufferAt(mesh, a::catapultThrowLastFrame, 1);
  EXPECT_TRUE(base0.box.MinEdge.equals(base14.box.MinEdge) && base0.box.MaxEdge.equals(base14.box.MaxEdge));
  // At rest the bucket lies low behind the axle; at the throw it is high up.
  EXPECT_GT(arm14.box.MaxEdge.Y, arm0.box.MaxEdge.Y + 2.0f);
  // Wound back by the last frame.
  EXPECT_NEAR(arm70.box.MaxEdge.Y, arm0.box.MaxEdge.Y, 0.05f);
}

TEST_F(MeshFiles, DrillBitTurnsAboutItsAxis) {
  scene::IAnimatedMesh* mesh = load(a::meshDrill);
  ASSERT_NE(mesh, nullptr);
  const Bounds bit0 = bufferAt(mesh, 0, 2), bit3 = bufferAt(mesh, 3, 2);
  const Bounds body0 = bufferAt(mesh, 0, 0), body3 = bufferAt(mesh, 3, 0);
  ASSERT_EQ(bit0.points.size(), bit3.points.size());
  float moved = 0;
  for (size_t i = 0; i < bit0.points.size(); ++i) {
    const auto& p = bit0.points[i];
    const auto& q = bit3.points[i];
    moved = std::max(moved, p.getDistanceFrom(q));
    // A turn about the bit's axis (z) keeps each point's distance from it and its z.
    EXPECT_NEAR(std::hypot(p.X, p.Y), std::hypot(q.X, q.Y), 1e-3f);
    EXPECT_NEAR(p.Z, q.Z, 1e-3f);
  }
  EXPECT_GT(moved, 0.1f);
  EXPECT_TRUE(body0.box.MaxEdge.equals(body3.box.MaxEdge));
}

TEST_F(MeshFiles, TreeCrownBreathesAndComesBack) {
  scene::IAnimatedMesh* mesh = load(a::meshTreeBreathing);
  ASSERT_NE(mesh, nullptr);
  const float w0 = bufferAt(mesh, 0, 1).box.getExtent().X;
  const float wPeak = bufferAt(mesh, (a::treeBreathingLastFrame + 1) / 4, 1).box.getExtent().X;
  const float wLast = bufferAt(mesh, a::treeBreathingLastFrame, 1).box.getExtent().X;
  EXPECT_GT(wPeak, w0 * 1.05f);
  EXPECT_NEAR(wLast, w0, w0 * 0.01f);
  EXPECT_FLOAT_EQ(bufferAt(mesh, 0, 0).box.getExtent().Y, bufferAt(mesh, 24, 0).box.getExtent().Y);
}

// How the texture of a mesh buffer's upright faces runs: of the faces
// whose texture changes going up them, those that show the picture's top
// row higher up than its bottom row (the engine counts texture rows, v, down
// from the picture's top, so v falls going up), and the others.
struct TextureUpright {
  int upright = 0;
  int upsideDown = 0;
};

TextureUpright textureUpright(scene::IMeshBuffer* buf) {
  TextureUpright t;
  const u16* idx = buf->getIndices();
  for (u32 i = 0; i + 2 < buf->getIndexCount(); i += 3) {
    const core::vector3df p0 = buf->getPosition(idx[i]);
    const core::vector3df e1 = buf->getPosition(idx[i + 1]) - p0, e2 = buf->getPosition(idx[i + 2]) - p0;
    core::vector3df normal = e1.crossProduct(e2);
    if (normal.getLength() < 1e-8f) continue;
    normal.normalize();
    if (std::fabs(normal.Y) > 0.5f) continue;  // a top, a bottom or a slope
    // The gradient of v over the face.
    const f32 v0 = buf->getTCoords(idx[i]).Y;
    const f32 dv1 = buf->getTCoords(idx[i + 1]).Y - v0, dv2 = buf->getTCoords(idx[i + 2]).Y - v0;
    const f32 a = e1.dotProduct(e1), b = e1.dotProduct(e2), c = e2.dotProduct(e2), det = a * c - b * b;
    if (det < 1e-12f) continue;
    const core::vector3df gradient = e1 * ((dv1 * c - dv2 * b) / det) + e2 * ((dv2 * a - dv1 * b) / det);
    if (std::fabs(gradient.Y) < 0.3f * gradient.getLength()) continue;  // the texture runs across
    (gradient.Y < 0 ? t.upright : t.upsideDown)++;
  }
  return t;
}

// Pictures with a top and a bottom (the barrel's goo drips from its top rim)
// stand upright on the models, from the OBJ files as from the B3D ones.
TEST_F(MeshFiles, TexturesStandUprightOnTheSides) {
  struct Case {
    const std::string* mesh;
    u32 layer;
  };
  const Case cases[] = {{&a::meshBarrelOGoo, 0}, {&a::meshBox, 0},     {&a::meshHouseDroven, 0},
                        {&a::meshPalmTree, 0},   {&a::meshTowerWooden, 1}, {&a::meshCatapult, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.mesh);
    scene::IAnimatedMesh* mesh = load(*c.mesh);
    ASSERT_NE(mesh, nullptr);
    ASSERT_LT(c.layer, mesh->getMesh(0)->getMeshBufferCount());
    const TextureUpright t = textureUpright(mesh->getMesh(0)->getMeshBuffer(c.layer));
    EXPECT_GT(t.upright, 0);
    EXPECT_EQ(t.upsideDown, 0);
  }
}

// Models drawn at scale 1 over a box body fill that box: drawn larger, they
// sink into the ground the body rests on (the fuel barrel's drum and
// bottom did). The boxes are the bodies' sizes as the items make them.
TEST_F(MeshFiles, ModelsDrawnOverABoxBodyFitTheBox) {
  struct Case {
    const std::string* mesh;
    core::vector3df body;
  };
  const Case cases[] = {{&a::meshBarrelOGoo, core::vector3df(0.3f, 0.5f, 0.3f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.mesh);
    scene::IAnimatedMesh* mesh = load(*c.mesh);
    ASSERT_NE(mesh, nullptr);
    const core::aabbox3df box = mesh->getMesh(0)->getBoundingBox();
    const core::vector3df extent = box.getExtent();
    EXPECT_NEAR(extent.X, c.body.X, 0.02f);
    EXPECT_NEAR(extent.Y, c.body.Y, 0.02f);
    EXPECT_NEAR(extent.Z, c.body.Z, 0.02f);
    // Centred on the body, as the items are.
    EXPECT_NEAR(box.getCenter().getLength(), 0.0f, 0.02f);
  }
}

}  // namespace
