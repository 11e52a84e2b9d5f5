/*
 * Gathers the game's material and model handles in plain structs of shared pointers. GameMaterials
 * and ModelTable hold the two kinds, and GameAssetHandles joins them, so that one pointer reaches
 * both. Each handle starts out empty and stays so until the code that builds the tables assigns
 * it. A const view protects the handles but not what they point to: a reader cannot swap a handle,
 * yet could still change the Material or Model behind it.
 */
#pragma once
// The engine's material and model handles of the game, made once on the
// render thread when Graphics starts up and read-only afterwards. Graphics
// owns the one object and hands it, as a pointer to const, to whoever draws
// (the sky dome, the terrain meshing, the node factory's users); the asset
// names themselves stay in game/assets.
#include <memory>

namespace framework {
// Declarations are enough here, because a shared pointer can be declared and copied while its type
// is incomplete. Code that looks inside a material or model has to include the full definition
// itself.
class Material;
class Model;
}  // namespace framework

namespace grelk {

// Declared in grelk, unlike Material and Model: the same name inside framework would be a
// different type.
struct ExplosionMaterial;

// Copying this struct copies the pointers, not the materials: both copies share the same objects,
// and each handle's use count goes up. Pass it by reference where no second owner is wanted.
struct GameMaterials {
  // The material table (createMaterialTable): terrain surfaces and the looks
  // of the game's objects.
  std::shared_ptr<framework::Material> materialFireball;
  // The number is part of the name and neither an index nor a count: 2, 3, 7, 8 and 116 occur, and
  // not in that order.
  std::shared_ptr<framework::Material> materialGenerated2;
  std::shared_ptr<framework::Material> materialPortalGlow;
  std::shared_ptr<framework::Material> materialBoardCardRed;
  std::shared_ptr<framework::Material> materialBoardCardGreen;
  std::shared_ptr<framework::Material> materialMetal3;
  std::shared_ptr<framework::Material> materialMetal;
  std::shared_ptr<framework::Material> materialMetalLeaking;
  std::shared_ptr<framework::Material> materialBarrel;
  std::shared_ptr<framework::Material> materialPortalBottom;
  // A handle of its own beside materialPortalBottom. Nothing in this struct switches between the
  // two; the code that draws has to pick one.
  std::shared_ptr<framework::Material> materialPortalBottomInactive;
  std::shared_ptr<framework::Material> materialGenerated7;
  std::shared_ptr<framework::Material> materialPalmBark;
  std::shared_ptr<framework::Material> materialCrate;
  std::shared_ptr<framework::Material> materialGenerated8;
  std::shared_ptr<framework::Material> materialBananaLeaf;
  std::shared_ptr<framework::Material> materialStoneGray;
  std::shared_ptr<framework::Material> materialBrickGray;
  // Independent of materialBananaLeaf: assigning one leaves the other as it was.
  std::shared_ptr<framework::Material> materialBananaLeafDoubleSided;
  std::shared_ptr<framework::Material> materialGreenMixed;
  std::shared_ptr<framework::Material> materialDrovenWood2;
  std::shared_ptr<framework::Material> materialWoodLogs;
  std::shared_ptr<framework::Material> materialWoodTableLight;
  std::shared_ptr<framework::Material> materialCliffs;
  std::shared_ptr<framework::Material> materialGenerated116;
  std::shared_ptr<framework::Material> materialMetalDarkScratches;
  std::shared_ptr<framework::Material> materialMetalCircular;
  std::shared_ptr<framework::Material> materialMetalPlates;
  std::shared_ptr<framework::Material> materialHouse;
  std::shared_ptr<framework::Material> materialGenerated3;
  std::shared_ptr<framework::Material> materialSandPebbles;
  std::shared_ptr<framework::Material> materialRockGrass;
  std::shared_ptr<framework::Material> materialRock;
  std::shared_ptr<framework::Material> materialSoilDroven;
  std::shared_ptr<framework::Material> materialSoilDirt;
  std::shared_ptr<framework::Material> materialDrovenWoodRock;
  std::shared_ptr<framework::Material> materialDrovenWoodOil;
  std::shared_ptr<framework::Material> materialMarbleGrey;
  std::shared_ptr<framework::Material> materialMixDrovenWood;
  std::shared_ptr<framework::Material> materialLevelRockGrass;
  std::shared_ptr<framework::Material> materialMixDirt;
  std::shared_ptr<framework::Material> materialBlueRotating;
  std::shared_ptr<framework::Material> materialChocolate;
  std::shared_ptr<framework::Material> materialGlow4;
  std::shared_ptr<framework::Material> materialBlueRotor;
  std::shared_ptr<framework::Material> materialMouth;
  std::shared_ptr<framework::Material> materialFire;
  std::shared_ptr<framework::Material> materialClouds;
  std::shared_ptr<framework::Material> materialMagicBlue;

  // Generated colours only (createMoreGameMaterials).
  std::shared_ptr<framework::Material> blackMaterial;
  // From here on the names end in "Material" instead of starting with it, which matters when
  // searching for a handle by its prefix.
  std::shared_ptr<framework::Material> redMaterial;
  std::shared_ptr<framework::Material> yellowMaterial;
  std::shared_ptr<framework::Material> greenMaterial;
  std::shared_ptr<framework::Material> ghostMaterial;
  std::shared_ptr<framework::Material> translucentRedMaterial;
  std::shared_ptr<framework::Material> translucentGreenMaterial;
  std::shared_ptr<framework::Material> invisibleMaterial;

  // The four sprite sheets and the six explosion looks (createGameMaterials).
  std::shared_ptr<framework::Material> explosionSpriteMaterial;
  // The sheets are ordinary Material handles, while the looks below are ExplosionMaterial, so
  // passing one where the other is expected does not compile.
  std::shared_ptr<framework::Material> redExplosionSpriteMaterial;
  std::shared_ptr<framework::Material> smokeSpriteMaterial;
  std::shared_ptr<framework::Material> smoke0SpriteMaterial;
  // Members are destroyed in reverse order, so these looks let go of their records before the
  // sheets and the material table above are let go.
  std::shared_ptr<ExplosionMaterial> explosionMaterial;
  std::shared_ptr<ExplosionMaterial> redExplosionMaterial;
  std::shared_ptr<ExplosionMaterial> smokeMaterial;
  std::shared_ptr<ExplosionMaterial> smoke0Material;
  // This look and the blue fire one have no sheet field of their own among the four above.
  std::shared_ptr<ExplosionMaterial> dirtExplosionMaterial;
  std::shared_ptr<ExplosionMaterial> blueFireExplosionMaterial;

  // The same six records under the names the explosions give them.
  const std::shared_ptr<ExplosionMaterial>& explosionTypeExplosion1() const { return explosionMaterial; }
  // Each of these accessors returns a reference to the field itself, without raising the use
  // count. It holds only as long as this GameMaterials does; copy the shared pointer to keep the
  // record longer. Before the field is assigned, the reference is to an empty pointer.
  const std::shared_ptr<ExplosionMaterial>& explosionTypeExplosionRed() const { return redExplosionMaterial; }
  // The numbers do not match the field names one to one: Smoke1 is the plain smokeMaterial and
  // Smoke0 is smoke0Material. Both have the same type, so a mix-up would compile and show only on
  // the screen.
  const std::shared_ptr<ExplosionMaterial>& explosionTypeSmoke1() const { return smokeMaterial; }
  const std::shared_ptr<ExplosionMaterial>& explosionTypeSmoke0() const { return smoke0Material; }
  const std::shared_ptr<ExplosionMaterial>& explosionTypeDirt() const { return dirtExplosionMaterial; }
  const std::shared_ptr<ExplosionMaterial>& explosionTypeBlueFire() const { return blueFireExplosionMaterial; }
};

// The model table (createModels in GameModels.h), built by Graphics right
// after the materials.
struct ModelTable {
  // All fields of this table have one type, so the compiler does not notice two models assigned
  // the wrong way round. A newly added field stays null until the code that fills the table sets
  // it as well.
  std::shared_ptr<framework::Model> modelSphereYellow;
  std::shared_ptr<framework::Model> modelMiniBomb;
  std::shared_ptr<framework::Model> modelMine;
  std::shared_ptr<framework::Model> modelBanana;
  std::shared_ptr<framework::Model> modelRedFood;
  std::shared_ptr<framework::Model> modelDirtBomb;
  std::shared_ptr<framework::Model> modelBabyPalm;
  std::shared_ptr<framework::Model> modelPalmTree;
  // A separate model from modelPalmTree; the table does not tie the two together, so a change of
  // look means choosing the other handle.
  std::shared_ptr<framework::Model> modelPalmDamaged;
  std::shared_ptr<framework::Model> modelNetworkAvatar;
  std::shared_ptr<framework::Model> modelRobotHead;
  std::shared_ptr<framework::Model> modelRobotBody;
  std::shared_ptr<framework::Model> modelRobotMoving;
  std::shared_ptr<framework::Model> modelBlueEye;
  std::shared_ptr<framework::Model> modelRotorGrelk;
  std::shared_ptr<framework::Model> modelMainGrelk;
  std::shared_ptr<framework::Model> modelSkyDome;
  std::shared_ptr<framework::Model> modelHalvSquadLong;
  std::shared_ptr<framework::Model> modelHalvSquad;
  std::shared_ptr<framework::Model> modelCylinder;
  std::shared_ptr<framework::Model> modelBuildingPlaneLong;
  std::shared_ptr<framework::Model> modelBridgeStop;
  std::shared_ptr<framework::Model> modelAxe;
  std::shared_ptr<framework::Model> modelStick;
  std::shared_ptr<framework::Model> modelBuddy;
  std::shared_ptr<framework::Model> modelWoodenTower;
  std::shared_ptr<framework::Model> modelChest;
  std::shared_ptr<framework::Model> modelChestGrelk;
  std::shared_ptr<framework::Model> modelSphereMagic;
  std::shared_ptr<framework::Model> modelEmptyMetal;
  std::shared_ptr<framework::Model> modelRotorGrelkHouse;
  std::shared_ptr<framework::Model> modelBarrel;
  std::shared_ptr<framework::Model> modelBananaSplit;
  std::shared_ptr<framework::Model> modelSeed;
  std::shared_ptr<framework::Model> modelSugar;
  std::shared_ptr<framework::Model> modelWoodPlank;
  std::shared_ptr<framework::Model> modelSeedGrowing;
  std::shared_ptr<framework::Model> modelOilPlatform;
  std::shared_ptr<framework::Model> modelPortal;
  std::shared_ptr<framework::Model> modelBox;
  std::shared_ptr<framework::Model> modelLauncher;
  std::shared_ptr<framework::Model> modelCircuitBoard;
  std::shared_ptr<framework::Model> modelSugarPlant;
  std::shared_ptr<framework::Model> modelWoodLog;
  std::shared_ptr<framework::Model> modelFenceDamaged;
  std::shared_ptr<framework::Model> modelStoneMine;
  // Two separate fields and not an array, so code that wants either stone has to name both.
  std::shared_ptr<framework::Model> modelStone1;
  std::shared_ptr<framework::Model> modelStone2;
  std::shared_ptr<framework::Model> modelCatapult;
  std::shared_ptr<framework::Model> modelTreeBreathing;
  std::shared_ptr<framework::Model> modelFireBomb;
  std::shared_ptr<framework::Model> modelDrill;
  std::shared_ptr<framework::Model> modelDrovenHouse;
};

// Both tables are held by value and live exactly as long as this object. A shared pointer to the
// whole keeps all of its handles in place, whereas a copy of a single handle keeps just that one
// asset alive after the object is gone.
struct GameAssetHandles {
  GameMaterials materials;
  // Declared after the materials, so on destruction the model handles are released first.
  ModelTable models;
};

}  // namespace grelk
