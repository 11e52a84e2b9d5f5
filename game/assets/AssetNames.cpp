/*
 * Gives the asset constants their texts and groups most of them into lists. The strings are built
 * once during program start, in the order written here; a list function copies the strings it
 * names into a vector on its first call and hands out the same vector by reference after that. The
 * lists therefore depend on the constants: a static initialiser in another source file that calls
 * one too early could copy strings not yet constructed, and the vector would keep that result. A
 * new constant reaches the callers of a list only when it is added to that list as well.
 */
#include "game/assets/AssetNames.h"

namespace grelk::assets {

// A const at namespace scope is private to its source file by default. The extern declarations in
// the header, included above, are what give these definitions external linkage, so a constant
// without a declaration there cannot be used from other files.
const std::string textureFireball = "media/fireball.jpg";
const std::string textureFire = "media/fire.bmp";
const std::string textureChocolate = "media/chocolate.png";
// The file name is spelled differently from the constant, so searching the asset folder for the
// constant's name will not find it. The text here must match the file on disk, not the identifier.
const std::string textureDirtExplode = "media/dirt_eksplode.bmp";
const std::string textureBlue = "media/blue.jpg";
const std::string textureBlueRotor = "media/blue_rotor.png";
const std::string textureBananaLeaf = "media/banana_leaf.jpg";
const std::string textureMagicBlue = "media/magic_blue.png";
const std::string textureBlueFire = "media/blue_fire.png";
const std::string textureCliffs = "media/cliffs.jpg";
const std::string textureGlow4 = "media/glow4.jpg";
const std::string texturePortalBottom = "media/portal_bottom.png";
const std::string texturePortalBottomInactive = "media/portal_bottom_inactive.png";
const std::string textureGreenMixed = "media/green_mixed.jpg";
const std::string textureStoneGray = "media/stone_gray.jpg";
const std::string textureBrickGray = "media/brick_gray.jpg";
const std::string textureHouseMaison = "media/house_maison.jpg";
// This sheet and the next three stand in two lists, textureFiles() at positions 17 to 20 and again
// in spriteSheetFiles(). Code that walks both lists meets them twice.
const std::string textureExplosion1 = "media/explosion1.png";
const std::string textureExplosionRed = "media/explosion_red.png";
const std::string textureSmoke1 = "media/smoke1.png";
const std::string textureSmoke0 = "media/smoke0.png";
const std::string texturePortalGlow = "media/portal_glow.png";
const std::string textureBoardCardRed = "media/board_card_red.jpg";
const std::string textureBoardCardGreen = "media/board_card_green.jpg";
const std::string textureMetal = "media/metal.jpg";
const std::string textureMetal3 = "media/metal3.jpg";
const std::string textureMetalLeaking = "media/metal_leaking.jpg";
const std::string textureMouth = "media/mouth.png";
const std::string textureBarrel = "media/barrel.jpg";
const std::string textureMetalCircular = "media/metal_circular.jpg";
const std::string textureMetalPlates = "media/metal_plates.jpg";
const std::string textureMetalDarkScratches = "media/metal_dark_scratches.jpg";
const std::string textureRockGrass = "media/rock_grass.jpg";
const std::string textureDirt = "media/dirt.jpg";
const std::string textureSandPebbles = "media/sand_pebbles.jpg";
const std::string textureRock3 = "media/rock3.jpg";
const std::string textureRockOil = "media/rock_oil.jpg";
// Capitals count on a case-sensitive file system such as Linux's: this name and "WoodLogs.jpg"
// below break the lower-case habit of the other textures and must keep their exact letters.
const std::string textureSoilMud = "media/SoilMud.jpg";
// The blank is part of the file name. Code that puts this path into a command line or a
// blank-separated text has to quote it, or it falls apart into "media/marble" and "grey.jpg".
const std::string textureMarbleGrey = "media/marble grey.jpg";
const std::string textureDrovenWood = "media/droven_wood.jpg";
const std::string textureDrovenWood2 = "media/droven_wood2.jpg";
const std::string textureWood = "media/wood.jpg";
const std::string textureWoodLogs = "media/WoodLogs.jpg";
const std::string textureWoodTableLight = "media/wood_table_light.jpg";
const std::string textureCrate1 = "media/crate_1.jpg";
const std::string texturePalmBark = "media/palm_bark.jpg";

// These three are left out of textureFiles() and come only from shaderLayerTextureFiles(). The
// plain "media/mouth.png" above is the one in the general list, so a caller that wants all four
// needs both functions.
const std::string textureMouth1 = "media/mouth1.png";
const std::string textureMouth2 = "media/mouth2.png";
const std::string textureMouth3 = "media/mouth3.png";

// The six sounds of this block form weaponSoundFiles(); the twelve of the next block form
// soundFiles(). The two lists share no entry, so neither one alone covers the "audio/" folder's
// names.
const std::string soundExplosion = "audio/explosion.wav";
const std::string soundLaser = "audio/laser.wav";
const std::string soundBlueEye = "audio/blue_eye.wav";
const std::string soundDigitalBoomerang = "audio/digital-boomerang.wav";
const std::string soundWeaponReload = "audio/weapon_reload.wav";
const std::string soundProjectileShoot = "audio/projectile-shoot.wav";

const std::string soundDig = "audio/dig.wav";
const std::string soundDigLeaves = "audio/dig_leaves.wav";
const std::string soundEatingApple = "audio/eating_apple.wav";
const std::string soundPick = "audio/pick.wav";
const std::string soundFoodDrop = "audio/food_drop.wav";
const std::string soundLevelUp = "audio/level_up.wav";
const std::string soundGainCoin = "audio/gain_coin.wav";
const std::string soundWoodChop = "audio/wood_chop.wav";
const std::string soundWoodCut = "audio/wood_cut.wav";
const std::string soundDanger = "audio/danger.wav";
const std::string soundDigMetal = "audio/dig_metal.wav";
const std::string soundDrill = "audio/drill.wav";

const std::string meshMiniBomb = "models/minibomb.obj";
const std::string meshBlueEye = "models/blue_eye.obj";
const std::string meshLauncher = "models/launcher.obj";
const std::string meshMine = "models/mine.obj";
const std::string meshRobot1Body = "models/robot1_body.obj";
const std::string meshRobot1Head = "models/robot1_head.obj";
const std::string meshRobot2 = "models/robot2.obj";
const std::string meshGrelk3 = "models/grelk3.obj";
const std::string meshMainGrelk = "models/mainGrelk.obj";
const std::string meshPalmTree = "models/palm_tree.obj";
const std::string meshPalmDamaged = "models/palm_damaged.obj";
const std::string meshBanana = "models/banan.obj";
const std::string meshBabyPalm = "models/baby_palm.obj";
const std::string meshSphere = "models/sphere.obj";
const std::string meshHalvSquadLong = "models/halv_squad_long.obj";
const std::string meshHalvSquad = "models/halv_squad.obj";
const std::string meshCylinder = "models/cylinder.obj";
const std::string meshBuildingPlaneLong = "models/building_plane_long.obj";
const std::string meshBridgeStop = "models/bridge_stop.obj";
const std::string meshAxe = "models/axe.obj";
const std::string meshStick = "models/stick.obj";
const std::string meshBuddy = "models/buddy.obj";
const std::string meshTowerWooden = "models/tower_wooden.obj";
const std::string meshChest = "models/chest.obj";
const std::string meshChestGrelk = "models/chest_grelk.obj";
const std::string meshSphereMagic = "models/sphere_magic.obj";
// The file name carries a suffix that the constant lacks; the constant lets the rest of the code
// stay unchanged if the model file is renamed.
const std::string meshSphereFactory = "models/sphere_factory_3fot_2.obj";
const std::string meshBarrelOGoo = "models/barrel_o_goo.obj";
const std::string meshWoodPlank = "models/wood_plank.obj";
const std::string meshBananaSplit = "models/banana_split.obj";
const std::string meshSeed = "models/seed.obj";
const std::string meshSugar = "models/sugar.obj";
const std::string meshSeedGrowing = "models/seed_growing.obj";
const std::string meshOilPlatform = "models/oil_platform.obj";
const std::string meshPortal = "models/portal.obj";
const std::string meshBox = "models/box.obj";
const std::string meshCircuitBoard = "models/circuit_board.obj";
const std::string meshSugarPlant = "models/sugar_plant.obj";
const std::string meshWoodLog = "models/wood_log.obj";
const std::string meshFenceDamaged = "models/fence_damaged.obj";
const std::string meshStoneMine = "models/stone_mine.obj";
const std::string meshStone1 = "models/stone1.obj";
const std::string meshStone2 = "models/stone2.obj";
const std::string meshHouseDroven = "models/house_droven.obj";
// From here on the meshes are B3D files. They appear in meshFiles() as its last three entries,
// positions 44 to 46, and again in animatedMeshFiles(). The last-frame numbers in the header
// belong to these three and have to be changed along with the animations in the files.
const std::string meshCatapult = "models/catapult.b3d";
const std::string meshTreeBreathing = "models/tree_breathing.b3d";
const std::string meshDrill = "models/drill.b3d";

namespace {
// Objects, not pointers, so that the constant pointers below are set by the
// compiler and are valid before any constructor runs.
const irr::io::path fontCourierName("media/fontcourier.bmp");
// Being in the unnamed namespace, these objects can be reached from outside only through the
// pointers below, which keeps the engine's path type const for every user.
const irr::io::path fontArial20Name("media/fontArial20.xml");
const irr::io::path fontDejaVuSans12Name("cegui/fonts/DejaVuSans-12.font");
}  // namespace

// Only the address is fixed before constructors run. The path text behind it exists once this
// file's initialisers have run, so an initialiser elsewhere may store the pointer but should not
// read through it. The second const makes the pointer itself unchangeable, so it cannot be aimed
// at another font.
const irr::io::path* const fontCourier = &fontCourierName;
const irr::io::path* const fontArial20 = &fontArial20Name;
const irr::io::path* const fontDejaVuSans12 = &fontDejaVuSans12Name;
// A std::string, unlike the font paths above, because it names an image and not a font. It belongs
// to none of the lists below, and neither do the three font paths, so code that goes through the
// lists has to handle the fonts separately.
const std::string textureFontArial20 = "media/fontArial200.png";

// Icon names carry no folder, unlike the texture, sound and mesh names: they are used as image
// names too, and a folder prefix would change the name under which the image is looked up.
const std::string iconBanana = "banana.jpg";
const std::string iconFruit = "fruit.jpg";
const std::string iconPalmBaby = "palm_baby.jpg";
const std::string iconDirtBomb = "dirt_bomb.png";
const std::string iconHalvSquadLong = "halv_squad_long.jpg";
const std::string iconHalvSquad = "halv_squad.jpg";
const std::string iconCylinder = "cylinder.jpg";
const std::string iconPlaneLong = "plane_long.jpg";
const std::string iconStick = "stick.jpg";
const std::string iconBridge = "bridge.png";
const std::string iconSeed = "seed.png";
const std::string iconSugar = "sugar.png";
const std::string iconBananaSplit = "banana_split.png";
const std::string iconBarrel = "barrel_icon.jpg";
const std::string iconBadBanana = "bad_banana.jpg";
const std::string iconBombGun = "bombgun.jpg";
const std::string iconEyeBlue = "eye_blue.png";
const std::string iconAxe = "axe.png";
const std::string iconPickaxe = "pickaxe.png";
const std::string iconBombGather = "bomb_gather.png";
const std::string iconOilRefinery = "oilrefinery.png";
const std::string iconPortal = "portal.png";
const std::string iconWoodenBox = "wooden_box.jpg";
const std::string iconCannon = "kanon.png";
const std::string iconCardboardRed = "cardboard_red.png";
const std::string iconCardboardGreen = "cardboard_green.png";
const std::string iconStoneMine = "stone_mine.png";
const std::string iconStone = "stone.png";
const std::string iconCatapult = "catapult.png";
const std::string iconFireBomb = "fire_bomb.png";
const std::string iconWoodenHouse = "wooden_house.png";
const std::string iconBuddy = "buddy.png";
const std::string iconNone = "none.png";
const std::string iconGroupMetal = "group_metal.png";
const std::string iconGroupWood = "group_wood.png";
// Differs from iconBanana only in its extension: "banana.png" is the group picture, "banana.jpg"
// the item's. The same holds for "bombgun.png" below and iconBombGun. Since the whole file name is
// the image name, dropping the extension would make each pair collide.
const std::string iconGroupFood = "banana.png";
const std::string iconGroupWeapon = "bombgun.png";

// The slash at the end belongs to the value, so a file name can be appended directly: guiFolder +
// guiFontFile gives "cegui/DejaVuSans.ttf".
const std::string guiFolder = "cegui/";
// The scheme, the mouse arrow and the selection brush below repeat this text in their own literals
// and are not derived from it. Changing the skin means changing all four together.
const std::string guiSkin = "GlossySerpentFHD";
const std::string guiSkinScheme = "GlossySerpentFHD.scheme";
const std::string guiTaharezScheme = "TaharezLook.scheme";
const std::string guiVanillaScheme = "VanillaSkin.scheme";
const std::string guiDefaultFont = "DejaVuSans-10.font";
const std::string guiFontFile = "DejaVuSans.ttf";
// An image name of the toolkit, not a path: the part before the slash is the image set, the part
// after it the image. That is why it has no extension.
const std::string guiMouseArrow = "GlossySerpentFHDCursors/MouseArrow";
const std::string guiSelectionBrush = "GlossySerpentFHD/MultiListSelectionBrush";
const std::string guiInventoryLookFile = "InventoryComponents.looknfeel";
const std::string layoutOptionsMenu = "OptionsMenu.layout";
const std::string layoutNewGameInfo = "NewGameInfo.layout";
const std::string layoutMultiplayerOptions = "MultiplayerOptions.layout";
const std::string layoutHelpTextLog = "HelpTextLog.layout";
const std::string layoutPlayerInventory = "PlayerInventory.layout";

const std::vector<std::string>& textureFiles() {
  // Initialisation of a local static runs once even if several threads make the first call
  // together; the others wait for it. The entries are copies of the constants, so compare them by
  // text and not by address. The reference returned stays valid until static objects are destroyed
  // at program end.
  static const std::vector<std::string> list = {
      textureFireball,      textureFire,          textureChocolate,
      textureDirtExplode,   textureBlue,          textureBlueRotor,
      textureBananaLeaf,    textureMagicBlue,     textureBlueFire,
      textureCliffs,        textureGlow4,         texturePortalBottom,
      texturePortalBottomInactive,                textureGreenMixed,
      textureStoneGray,     textureBrickGray,     textureHouseMaison,
      textureExplosion1,    textureExplosionRed,  textureSmoke1,
      textureSmoke0,        texturePortalGlow,    textureBoardCardRed,
      textureBoardCardGreen, textureMetal,        textureMetal3,
      textureMetalLeaking,  textureMouth,         textureBarrel,
      textureMetalCircular, textureMetalPlates,   textureMetalDarkScratches,
      textureRockGrass,     textureDirt,          textureSandPebbles,
      textureRock3,         textureRockOil,       textureSoilMud,
      textureMarbleGrey,    textureDrovenWood,    textureDrovenWood2,
      textureWood,          textureWoodLogs,      textureWoodTableLight,
      textureCrate1,        texturePalmBark};
  return list;
}

const std::vector<std::string>& shaderLayerTextureFiles() {
  static const std::vector<std::string> list = {textureMouth1, textureMouth2, textureMouth3};
  return list;
}

const std::vector<std::string>& spriteSheetFiles() {
  // The 8 x 8 frame layout given in the header applies to every entry here, so a sheet with
  // another grid cannot simply be added. The single-image textures stay out of this list for the
  // same reason.
  static const std::vector<std::string> list = {textureExplosion1, textureExplosionRed,
                                                textureSmoke1, textureSmoke0};
  return list;
}

const std::vector<std::string>& weaponSoundFiles() {
  static const std::vector<std::string> list = {soundExplosion,        soundLaser,
                                                soundBlueEye,          soundDigitalBoomerang,
                                                soundWeaponReload,     soundProjectileShoot};
  return list;
}

const std::vector<std::string>& soundFiles() {
  static const std::vector<std::string> list = {
      soundDig,     soundDigLeaves, soundEatingApple, soundPick,   soundFoodDrop, soundLevelUp,
      soundGainCoin, soundWoodChop, soundWoodCut,     soundDanger, soundDigMetal, soundDrill};
  return list;
}

const std::vector<std::string>& meshFiles() {
  // Holds the animated meshes too, so loading from this list alone covers all the models. Keep the
  // B3D entries at the end when adding an OBJ mesh, as the header promises that order.
  static const std::vector<std::string> list = {
      meshMiniBomb,      meshBlueEye,        meshLauncher,       meshMine,
      meshRobot1Body,    meshRobot1Head,     meshRobot2,         meshGrelk3,
      meshMainGrelk,     meshPalmTree,       meshPalmDamaged,    meshBanana,
      meshBabyPalm,      meshSphere,         meshHalvSquadLong,  meshHalvSquad,
      meshCylinder,      meshBuildingPlaneLong,                  meshBridgeStop,
      meshAxe,           meshStick,          meshBuddy,          meshTowerWooden,
      meshChest,         meshChestGrelk,     meshSphereMagic,    meshSphereFactory,
      meshBarrelOGoo,    meshWoodPlank,      meshBananaSplit,    meshSeed,
      meshSugar,         meshSeedGrowing,    meshOilPlatform,    meshPortal,
      meshBox,           meshCircuitBoard,   meshSugarPlant,     meshWoodLog,
      meshFenceDamaged,  meshStoneMine,      meshStone1,         meshStone2,
      meshHouseDroven,   meshCatapult,       meshTreeBreathing,  meshDrill};
  return list;
}

const std::vector<std::string>& animatedMeshFiles() {
  // A subset of meshFiles(), to be kept in step by hand: a new animated mesh goes into both lists
  // and needs its own last-frame constant in the header.
  static const std::vector<std::string> list = {meshCatapult, meshTreeBreathing, meshDrill};
  return list;
}

const std::vector<std::string>& itemIconFiles() {
  // Item icons come first, then iconNone, then the four group pictures. The entries are bare file
  // names, so a caller that opens the files has to put the toolkit's image folder in front.
  static const std::vector<std::string> list = {
      iconBanana,       iconFruit,         iconPalmBaby,       iconDirtBomb,
      iconHalvSquadLong, iconHalvSquad,    iconCylinder,       iconPlaneLong,
      iconStick,        iconBridge,        iconSeed,           iconSugar,
      iconBananaSplit,  iconBarrel,        iconBadBanana,      iconBombGun,
      iconEyeBlue,      iconAxe,           iconPickaxe,        iconBombGather,
      iconOilRefinery,  iconPortal,        iconWoodenBox,      iconCannon,
      iconCardboardRed, iconCardboardGreen, iconStoneMine,     iconStone,
      iconCatapult,     iconFireBomb,      iconWoodenHouse,    iconBuddy,
      iconNone,         iconGroupMetal,    iconGroupWood,      iconGroupFood,
      iconGroupWeapon};
  return list;
}

const std::vector<std::string>& layoutFiles() {
  // Bare file names again, without guiFolder or a subfolder. The list covers only the layouts; the
  // schemes, fonts and the look file above are in no list and are reached by their constants.
  static const std::vector<std::string> list = {layoutOptionsMenu, layoutNewGameInfo,
                                                layoutMultiplayerOptions, layoutHelpTextLog,
                                                layoutPlayerInventory};
  return list;
}

}  // namespace grelk::assets
