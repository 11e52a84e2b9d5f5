/*
 * Fills the model table with one shared Model per handle, pairing a mesh name with up to four
 * material layers. Control runs straight down createModels: a local helper makes each Model, and
 * the rows differ only in the arguments they give it. The materials are read from the set passed
 * in, so they must be made beforehand; a material handle that is still null travels on as an
 * absent layer. Nothing is kept between calls, and the table passed in is the only thing written.
 */
#include "game/graphics/GameModels.h"

#include <memory>
#include <string>

#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"

namespace grelk {

// Each assignment puts a new Model in place of the old handle, so after a second call, code that
// copied a handle earlier still holds the former object. No row reads another, so the rows may
// stand in any order. Materials are matched to layers by position alone and share one type: a
// swapped pair still compiles and merely looks wrong on screen.
void createModels(const GameMaterials& m, ModelTable& t) {
  namespace a = assets;
  using framework::Model;
  // Passed as the mesh name by the three rows that give layers without naming a mesh:
  // modelRedFood, modelNetworkAvatar and modelEmptyMetal.
  const std::string noMesh;
  // Layers are listed from 0; a missing one keeps the mesh file's own.
  auto model = [](const std::string& mesh, std::shared_ptr<framework::Material> l0 = nullptr,
                  std::shared_ptr<framework::Material> l1 = nullptr, std::shared_ptr<framework::Material> l2 = nullptr,
                  std::shared_ptr<framework::Material> l3 = nullptr) {
    // The constructor gets four layers whatever the row gives: modelMiniBomb names one material,
    // so l0 is that material and l1 to l3 are null. Layers can be left out only from the end; to
    // skip an earlier one, a row has to pass nullptr in its place.
    return std::make_shared<Model>(mesh, l0, l1, l2, l3);
  };
  t.modelSphereYellow = model(a::meshSphere, m.yellowMaterial);
  t.modelMiniBomb = model(a::meshMiniBomb, m.materialMetal3);
  // The repeated material matters: with one argument, layer 1 would be null and keep the look from
  // the mesh file.
  t.modelMine = model(a::meshMine, m.blackMaterial, m.blackMaterial);
  t.modelBanana = model(a::meshBanana, m.yellowMaterial);
  t.modelRedFood = model(noMesh, m.redMaterial);
  // Shares its mesh with modelSphereYellow, modelSkyDome and modelFireBomb; layer 0 alone tells
  // the four apart, so a change to meshSphere reaches them all.
  t.modelDirtBomb = model(a::meshSphere, m.materialChocolate);
  t.modelBabyPalm = model(a::meshBabyPalm, m.materialBananaLeafDoubleSided, m.materialGenerated7);
  t.modelPalmTree = model(a::meshPalmTree, m.materialPalmBark, m.greenMaterial, m.materialBananaLeaf);
  t.modelPalmDamaged = model(a::meshPalmDamaged, m.materialDrovenWood2);
  t.modelNetworkAvatar = model(noMesh, m.materialGenerated8, m.redMaterial, m.blackMaterial);
  t.modelRobotHead = model(a::meshRobot1Head, m.materialMetal, m.materialMetal3);
  t.modelRobotBody = model(a::meshRobot1Body, m.materialMetal3);
  t.modelRobotMoving = model(a::meshRobot2, m.materialBoardCardRed, m.materialMetal, m.materialMetal3, m.redMaterial);
  t.modelBlueEye = model(a::meshBlueEye, m.blackMaterial, m.materialBlueRotating);
  t.modelRotorGrelk = model(a::meshGrelk3, m.materialMetal3, m.materialMouth, m.materialBlueRotor);
  t.modelMainGrelk = model(a::meshMainGrelk, m.materialBlueRotating, m.materialFire);
  t.modelSkyDome = model(a::meshSphere, m.materialClouds);
  t.modelHalvSquadLong = model(a::meshHalvSquadLong, m.materialMetal3);
  t.modelHalvSquad = model(a::meshHalvSquad, m.materialMetal3);
  t.modelCylinder = model(a::meshCylinder, m.materialMetal);
  t.modelBuildingPlaneLong = model(a::meshBuildingPlaneLong, m.materialMetal3);
  t.modelBridgeStop = model(a::meshBridgeStop, m.materialGenerated7, m.redMaterial);
  t.modelAxe = model(a::meshAxe, m.blackMaterial, m.materialGenerated8, m.materialGenerated7);
  t.modelStick = model(a::meshStick, m.materialGenerated7);
  // Four layers are the most the helper takes; a fifth would need another parameter here and in
  // Model. Layers 1 and 3 use the same material handle.
  t.modelBuddy = model(a::meshBuddy, m.materialMetal, m.materialMetal3, m.blackMaterial, m.materialMetal3);
  t.modelWoodenTower =
      model(a::meshTowerWooden, m.materialGenerated8, m.materialWoodLogs, m.blackMaterial, m.materialSandPebbles);
  t.modelChest = model(a::meshChest, m.materialWoodTableLight, m.materialWoodLogs);
  t.modelChestGrelk = model(a::meshChestGrelk, m.materialMetal3);
  t.modelSphereMagic = model(a::meshSphereMagic, m.materialMagicBlue);
  t.modelEmptyMetal = model(noMesh, m.materialMetal3, m.materialMetal, m.materialMetal);
  t.modelRotorGrelkHouse = model(a::meshSphereFactory, m.materialCliffs, m.materialFire, m.materialGlow4);
  t.modelBarrel = model(a::meshBarrelOGoo, m.materialBarrel, m.blackMaterial);
  // With no material given, all four layers are null and the mesh keeps its own look, as with
  // modelSugar below.
  t.modelBananaSplit = model(a::meshBananaSplit);
  t.modelSeed = model(a::meshSeed, m.materialGenerated3);
  t.modelSugar = model(a::meshSugar);
  t.modelWoodPlank = model(a::meshWoodPlank, m.materialWoodLogs);
  t.modelSeedGrowing = model(a::meshSeedGrowing, m.materialGreenMixed);
  t.modelOilPlatform = model(a::meshOilPlatform, m.materialMetalLeaking, m.blackMaterial);
  // The invisible material holds layer 0 so that the portal bottom lands on layer 1; without it
  // the bottom would move to layer 0.
  t.modelPortal = model(a::meshPortal, m.invisibleMaterial, m.materialPortalBottomInactive);
  t.modelBox = model(a::meshBox, m.materialCrate);
  t.modelLauncher = model(a::meshLauncher, m.materialMetal3);
  t.modelCircuitBoard = model(a::meshCircuitBoard, m.materialBoardCardRed);
  t.modelSugarPlant = model(a::meshSugarPlant, m.materialGenerated116, m.materialGenerated116, m.materialGreenMixed);
  t.modelWoodLog = model(a::meshWoodLog, m.materialDrovenWood2, m.materialWoodTableLight);
  t.modelFenceDamaged = model(a::meshFenceDamaged, m.materialDrovenWood2);
  t.modelStoneMine = model(a::meshStoneMine, m.materialBrickGray, m.materialMetalLeaking);
  t.modelStone1 = model(a::meshStone1, m.materialStoneGray);
  t.modelStone2 = model(a::meshStone2, m.materialStoneGray);
  t.modelCatapult = model(a::meshCatapult, m.materialBrickGray, m.materialMetalLeaking, m.materialWoodTableLight);
  t.modelTreeBreathing = model(a::meshTreeBreathing, m.materialMetalDarkScratches, m.materialMetalDarkScratches);
  t.modelFireBomb = model(a::meshSphere, m.materialFire);
  t.modelDrill = model(a::meshDrill, m.materialMetalDarkScratches, m.blackMaterial, m.materialMetalCircular,
                       m.materialMetalPlates);
  t.modelDrovenHouse = model(a::meshHouseDroven, m.materialHouse);
}

}  // namespace grelk
