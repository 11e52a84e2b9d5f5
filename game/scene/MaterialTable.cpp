// The material table: terrain surfaces and the looks of the game's objects.
#include <memory>
#include <string>

#include "framework/rendering/Material.h"
#include "game/assets/AssetNames.h"
#include "game/scene/GameAssetHandles.h"
#include "game/scene/GameMaterials.h"

namespace grelk {
namespace {

using framework::Material;
using framework::MaterialProperties;
namespace a = assets;

// One row of the table: a material from a texture name (or none) and a kind,
// changed by the row's settings.
struct Row {
  // Filled by both constructors, so p() can dereference it without a check.
  std::shared_ptr<Material> m;

  Row(const std::string& name, std::uint32_t kind) : m(std::make_shared<Material>(name, kind)) {}
  explicit Row(std::uint32_t kind) : m(std::make_shared<Material>(kind)) {}

  // Gives the material's own properties, not a copy, so each setter below takes effect on the
  // material at once.
  MaterialProperties& p() { return m->getProperties(); }
  // Switches the shader on and picks it in one step; a row that never calls this keeps the shader
  // settings Material starts with. Like the other setters it returns the same Row, so calls can be
  // chained. The setters write separate fields, so their order within a row makes no difference.
  Row& shader(int kind) {
    p().shaderOn = true;
    p().shaderKind = kind;
    return *this;
  }
  Row& transparency(int mode) {
    p().blendMode = mode;
    return *this;
  }
  Row& noCull() {
    p().backfaceCulling = false;
    return *this;
  }
  // Independent of noCull(): this turns front-face culling on, while noCull() turns back-face
  // culling off. A row that wants only its back faces drawn needs both.
  Row& frontCull() {
    p().frontfaceCulling = true;
    return *this;
  }
  Row& noFog() {
    p().fog = false;
    return *this;
  }
  Row& emissive(double r, double g, double b, double alpha) {
    p().emissiveColour = {r, g, b, alpha};
    return *this;
  }
  // The index goes to layerTextureNames as given, so the caller must keep it in range; the table
  // uses 0 to 3. A second call with the same index replaces the name.
  Row& layer(int i, const std::string& name) {
    p().layerTextureNames[i] = name;
    return *this;
  }
  Row& topRange(float v) {
    p().topRange = v;
    return *this;
  }
  Row& bottomRange(float v) {
    p().bottomRange = v;
    return *this;
  }
  // Top comes first: levels(-2, -3) stores -2 as levelTop and -3 as levelBottom.
  Row& levels(float top, float bottom) {
    p().levelTop = top;
    p().levelBottom = bottom;
    return *this;
  }
  // Lets a finished chain be assigned straight to a material handle. The handle gets its own
  // shared pointer, so the material outlives the temporary Row, which is gone at the end of the
  // statement. For the same reason, do not keep a Row& returned by a setter on such a temporary.
  operator std::shared_ptr<Material>() const { return m; }
};

}  // namespace

// Every row makes a new Material with its own kind number. The numbers are distinct within the
// table and from those in GameMaterials.cpp (112 to 115, 117 to 120 and 400 to 403), so check both
// files before giving a new row a number.
void createMaterialTable(GameMaterials& m) {
  // This row and materialMetal are the two that choose no shader.
  m.materialFireball = Row(a::textureFireball, 204).emissive(1, 1, 1, 0.5);
  m.materialGenerated2 = Row(2).transparency(2).noCull().shader(3);
  m.materialPortalGlow = Row(a::texturePortalGlow, 229).transparency(4).shader(16);
  m.materialBoardCardRed = Row(a::textureBoardCardRed, 233).transparency(4).shader(16);
  m.materialBoardCardGreen = Row(a::textureBoardCardGreen, 234).transparency(4).shader(16);
  m.materialMetal3 = Row(a::textureMetal3, 206).noCull().shader(1);
  m.materialMetal = Row(a::textureMetal, 205).noCull();
  m.materialMetalLeaking = Row(a::textureMetalLeaking, 228).noCull().shader(1);
  m.materialBarrel = Row(a::textureBarrel, 224).shader(13);
  m.materialPortalBottom = Row(a::texturePortalBottom, 230).shader(13);
  m.materialPortalBottomInactive = Row(a::texturePortalBottomInactive, 231).shader(13);
  m.materialGenerated7 = Row(7).shader(1);
  m.materialPalmBark = Row(a::texturePalmBark, 235).shader(13);
  m.materialCrate = Row(a::textureCrate1, 232).shader(13);
  m.materialGenerated8 = Row(8).noCull().shader(1);
  m.materialBananaLeaf = Row(a::textureBananaLeaf, 207).shader(13);
  m.materialStoneGray = Row(a::textureStoneGray, 218).shader(13);
  m.materialBrickGray = Row(a::textureBrickGray, 236).shader(13);
  // Uses the same texture as materialBananaLeaf but needs its own Material and kind (208 beside
  // 207), because culling and shader are properties of the whole material.
  m.materialBananaLeafDoubleSided = Row(a::textureBananaLeaf, 208).noCull().shader(1);
  m.materialGreenMixed = Row(a::textureGreenMixed, 214).noCull().shader(13);
  m.materialDrovenWood2 = Row(a::textureDrovenWood2, 203).shader(13);
  m.materialWoodLogs = Row(a::textureWoodLogs, 219).shader(1);
  m.materialWoodTableLight = Row(a::textureWoodTableLight, 220).shader(13);
  m.materialCliffs = Row(a::textureCliffs, 222).noCull().shader(1);
  m.materialGenerated116 = Row(116).shader(15);
  m.materialMetalDarkScratches = Row(a::textureMetalDarkScratches, 226).noCull().shader(13);
  m.materialMetalCircular = Row(a::textureMetalCircular, 240).noCull().shader(13);
  m.materialMetalPlates = Row(a::textureMetalPlates, 241).shader(13);
  m.materialHouse = Row(a::textureHouseMaison, 217).noCull().shader(13);
  m.materialGenerated3 = Row(3).noCull().shader(1);

  // Terrain surfaces of the chunk meshes.
  m.materialSandPebbles =
      Row(a::textureSandPebbles, 215).shader(2).layer(1, a::textureSandPebbles).layer(2, a::textureWood);
  // The texture is named twice on purpose: the constructor's name does not go through layer(), so
  // layer 1 has to be set by itself.
  m.materialRockGrass = Row(a::textureRockGrass, 213)
                          .noFog()
                          .shader(2)
                          .layer(1, a::textureRockGrass)
                          .layer(2, a::textureRock3)
                          .topRange(-2);
  // Made from a kind alone, so layer 0 is named here too; all three layers use the same rock
  // texture.
  m.materialRock = Row(10).shader(2).layer(0, a::textureRock3).layer(1, a::textureRock3).layer(2, a::textureRock3);
  // Sets bottomRange and leaves topRange as Material made it; materialSoilDirt below does the
  // reverse with the same value, -2.
  m.materialSoilDroven =
      Row(237).shader(2).layer(1, a::textureDrovenWood).layer(2, a::textureSoilMud).bottomRange(-2);
  m.materialSoilDirt = Row(238).shader(2).layer(1, a::textureDirt).layer(2, a::textureSoilMud).topRange(-2);
  m.materialDrovenWoodRock = Row(a::textureDrovenWood, 201)
                               .shader(2)
                               .layer(1, a::textureDrovenWood)
                               .layer(2, a::textureRock3)
                               .bottomRange(-2);
  // Shader 14 goes with a fourth texture: this row and materialLevelRockGrass are the ones that
  // name layer 3, while the rows with shader 2 or 9 stop at layer 2.
  m.materialDrovenWoodOil = Row(a::textureDrovenWood, 202)
                              .shader(14)
                              .layer(1, a::textureDrovenWood)
                              .layer(2, a::textureRock3)
                              .layer(3, a::textureRockOil)
                              .bottomRange(-2);
  m.materialMarbleGrey = Row(a::textureMarbleGrey, 239).shader(3);
  // Layer order matters when copying this row: rock grass is layer 1 here but layer 0 in
  // materialMixDirt, which uses the same shader 9.
  m.materialMixDrovenWood = Row(11)
                              .noFog()
                              .shader(9)
                              .layer(0, a::textureDrovenWood)
                              .layer(1, a::textureRockGrass)
                              .layer(2, a::textureRock3);
  // The one row that sets levels. Its bottomRange and levelBottom are both -3, with levelTop one
  // unit higher at -2; layers 2 and 3 name the same rock texture.
  m.materialLevelRockGrass = Row(12)
                               .noFog()
                               .shader(14)
                               .layer(0, a::textureRockGrass)
                               .layer(1, a::textureDrovenWood)
                               .layer(2, a::textureRock3)
                               .layer(3, a::textureRock3)
                               .bottomRange(-3)
                               .levels(-2, -3);
  m.materialMixDirt =
      Row(216).noFog().shader(9).layer(0, a::textureRockGrass).layer(1, a::textureDirt).layer(2, a::textureRock3);

  m.materialBlueRotating = Row(a::textureBlue, 210).shader(4);
  m.materialChocolate = Row(a::textureChocolate, 209).shader(4);
  m.materialGlow4 = Row(a::textureGlow4, 223).shader(11);
  m.materialBlueRotor = Row(a::textureBlueRotor, 211).shader(5);
  m.materialMouth = Row(a::textureMouth, 212).shader(6);
  // With back-face culling off and front-face culling on, the faces turned away from the camera
  // are the ones kept, so the shape still shows from inside. The clouds do the same.
  m.materialFire = Row(300).shader(7).noCull().frontCull();
  m.materialClouds = Row(301).shader(8).noCull().frontCull();
  m.materialMagicBlue = Row(a::textureMagicBlue, 221).transparency(4).shader(10);
}

}  // namespace grelk
