#pragma once
// Every asset file the game loads, named once. The game code, the asset
// generators in tools/ and the asset tests all read these constants, so a
// file name cannot drift between the code that loads it and the program that
// makes it. Paths are relative to the run folder (the program's folder).
// Only names live here; the engine handles made from them are Graphics'
// (game/scene/GameAssetHandles.h).

#include <string>
#include <vector>

#include <path.h>  // irr::io::path, the rendering engine's file name type

namespace grelk::assets {

// ---------------------------------------------------------------- textures
// Folder "media/". Each name's extension is the file's real format.
extern const std::string textureFireball;           // "media/fireball.jpg"
extern const std::string textureFire;               // "media/fire.bmp"
extern const std::string textureChocolate;          // "media/chocolate.png"
extern const std::string textureDirtExplode;        // "media/dirt_eksplode.bmp"
extern const std::string textureBlue;               // "media/blue.jpg"
extern const std::string textureBlueRotor;          // "media/blue_rotor.png"
extern const std::string textureBananaLeaf;         // "media/banana_leaf.jpg"
extern const std::string textureMagicBlue;          // "media/magic_blue.png"
extern const std::string textureBlueFire;           // "media/blue_fire.png"
extern const std::string textureCliffs;             // "media/cliffs.jpg"
extern const std::string textureGlow4;              // "media/glow4.jpg"
extern const std::string texturePortalBottom;       // "media/portal_bottom.png"
extern const std::string texturePortalBottomInactive;
extern const std::string textureGreenMixed;
extern const std::string textureStoneGray;
extern const std::string textureBrickGray;
extern const std::string textureHouseMaison;
extern const std::string textureExplosion1;         // 8 x 8 sprite sheet
extern const std::string textureExplosionRed;       // 8 x 8 sprite sheet
extern const std::string textureSmoke1;             // 8 x 8 sprite sheet
extern const std::string textureSmoke0;             // 8 x 8 sprite sheet
extern const std::string texturePortalGlow;
extern const std::string textureBoardCardRed;
extern const std::string textureBoardCardGreen;
extern const std::string textureMetal;
extern const std::string textureMetal3;
extern const std::string textureMetalLeaking;
extern const std::string textureMouth;
extern const std::string textureBarrel;
extern const std::string textureMetalCircular;
extern const std::string textureMetalPlates;
extern const std::string textureMetalDarkScratches;
extern const std::string textureRockGrass;
extern const std::string textureDirt;
extern const std::string textureSandPebbles;
extern const std::string textureRock3;
extern const std::string textureRockOil;
extern const std::string textureSoilMud;
extern const std::string textureMarbleGrey;         // "media/marble grey.jpg" (with a blank)
extern const std::string textureDrovenWood;
extern const std::string textureDrovenWood2;
extern const std::string textureWood;
extern const std::string textureWoodLogs;
extern const std::string textureWoodTableLight;
extern const std::string textureCrate1;
extern const std::string texturePalmBark;

// The three extra layers of the shifting-texture shader (a creature's mouth).
extern const std::string textureMouth1;
extern const std::string textureMouth2;
extern const std::string textureMouth3;

// Explosion and smoke sheets hold this many frames per row and per column,
// played row by row from the top-left frame.
constexpr int spriteSheetColumns = 8;
constexpr int spriteSheetRows = 8;

// ------------------------------------------------------------------ sounds
// Folder "audio/": mono 16-bit PCM WAV, so that the sound engine can place
// them in space.
extern const std::string soundExplosion;
extern const std::string soundLaser;
extern const std::string soundBlueEye;
extern const std::string soundDigitalBoomerang;
extern const std::string soundWeaponReload;
extern const std::string soundProjectileShoot;

extern const std::string soundDig;
extern const std::string soundDigLeaves;
extern const std::string soundEatingApple;
extern const std::string soundPick;
extern const std::string soundFoodDrop;
extern const std::string soundLevelUp;
extern const std::string soundGainCoin;
extern const std::string soundWoodChop;
extern const std::string soundWoodCut;
extern const std::string soundDanger;
extern const std::string soundDigMetal;
extern const std::string soundDrill;

// ------------------------------------------------------------------ meshes
// Folder "models/": OBJ files with their MTL beside them, three B3D files.
extern const std::string meshMiniBomb;
extern const std::string meshBlueEye;
extern const std::string meshLauncher;
extern const std::string meshMine;
extern const std::string meshRobot1Body;
extern const std::string meshRobot1Head;
extern const std::string meshRobot2;
extern const std::string meshGrelk3;
extern const std::string meshMainGrelk;
extern const std::string meshPalmTree;
extern const std::string meshPalmDamaged;
extern const std::string meshBanana;
extern const std::string meshBabyPalm;
extern const std::string meshSphere;
extern const std::string meshHalvSquadLong;
extern const std::string meshHalvSquad;
extern const std::string meshCylinder;
extern const std::string meshBuildingPlaneLong;
extern const std::string meshBridgeStop;
extern const std::string meshAxe;
extern const std::string meshStick;
extern const std::string meshBuddy;
extern const std::string meshTowerWooden;
extern const std::string meshChest;
extern const std::string meshChestGrelk;
extern const std::string meshSphereMagic;
extern const std::string meshSphereFactory;
extern const std::string meshBarrelOGoo;
extern const std::string meshWoodPlank;
extern const std::string meshBananaSplit;
extern const std::string meshSeed;
extern const std::string meshSugar;
extern const std::string meshSeedGrowing;
extern const std::string meshOilPlatform;
extern const std::string meshPortal;
extern const std::string meshBox;
extern const std::string meshCircuitBoard;
extern const std::string meshSugarPlant;
extern const std::string meshWoodLog;
extern const std::string meshFenceDamaged;
extern const std::string meshStoneMine;
extern const std::string meshStone1;
extern const std::string meshStone2;
extern const std::string meshHouseDroven;
extern const std::string meshCatapult;        // animated: throw, frames 0 to 70
extern const std::string meshTreeBreathing;   // animated: breath loop, frames 0 to 97
extern const std::string meshDrill;           // animated: the bit turns, frames 0 to 20

// Last frame of each animated mesh (frames count from 0).
constexpr int catapultThrowLastFrame = 70;
constexpr int treeBreathingLastFrame = 97;
constexpr int drillTurnLastFrame = 20;

// ------------------------------------------------------------------- fonts
// Texts of the rendering engine's path type, reached through constant
// pointers (the engine's font loader takes that type).
extern const irr::io::path* const fontCourier;       // "media/fontcourier.bmp", bitmap font
extern const irr::io::path* const fontArial20;       // "media/fontArial20.xml", XML font
extern const irr::io::path* const fontDejaVuSans12;  // "cegui/fonts/DejaVuSans-12.font"
// The texture that "media/fontArial20.xml" names.
extern const std::string textureFontArial20;

// -------------------------------------------------------------- item icons
// Image names of the widget toolkit: the file name is the image name, the
// file lies in the toolkit's image folder ("cegui/imagesets/").
extern const std::string iconBanana;             // "banana.jpg"
extern const std::string iconFruit;              // "fruit.jpg"
extern const std::string iconPalmBaby;           // "palm_baby.jpg"
extern const std::string iconDirtBomb;           // "dirt_bomb.png"
extern const std::string iconHalvSquadLong;      // "halv_squad_long.jpg"
extern const std::string iconHalvSquad;          // "halv_squad.jpg"
extern const std::string iconCylinder;           // "cylinder.jpg"
extern const std::string iconPlaneLong;          // "plane_long.jpg"
extern const std::string iconStick;              // "stick.jpg"
extern const std::string iconBridge;             // "bridge.png"
extern const std::string iconSeed;               // "seed.png"
extern const std::string iconSugar;              // "sugar.png"
extern const std::string iconBananaSplit;        // "banana_split.png"
extern const std::string iconBarrel;             // "barrel_icon.jpg"
extern const std::string iconBadBanana;          // "bad_banana.jpg"
extern const std::string iconBombGun;            // "bombgun.jpg"
extern const std::string iconEyeBlue;            // "eye_blue.png"
extern const std::string iconAxe;                // "axe.png"
extern const std::string iconPickaxe;            // "pickaxe.png"
extern const std::string iconBombGather;         // "bomb_gather.png"
extern const std::string iconOilRefinery;        // "oilrefinery.png"
extern const std::string iconPortal;             // "portal.png"
extern const std::string iconWoodenBox;          // "wooden_box.jpg"
extern const std::string iconCannon;             // "kanon.png"
extern const std::string iconCardboardRed;       // "cardboard_red.png"
extern const std::string iconCardboardGreen;     // "cardboard_green.png"
extern const std::string iconStoneMine;          // "stone_mine.png"
extern const std::string iconStone;              // "stone.png"
extern const std::string iconCatapult;           // "catapult.png"
extern const std::string iconFireBomb;           // "fire_bomb.png"
extern const std::string iconWoodenHouse;        // "wooden_house.png"
extern const std::string iconBuddy;              // "buddy.png"
extern const std::string iconNone;               // "none.png"
// Group pictures (the group table of the item registry).
extern const std::string iconGroupMetal;         // "group_metal.png"
extern const std::string iconGroupWood;          // "group_wood.png"
extern const std::string iconGroupFood;          // "banana.png"
extern const std::string iconGroupWeapon;        // "bombgun.png"

// ----------------------------------------------------------- widget toolkit
extern const std::string guiFolder;              // "cegui/"
extern const std::string guiSkin;                // "GlossySerpentFHD"
extern const std::string guiSkinScheme;          // "GlossySerpentFHD.scheme"
extern const std::string guiTaharezScheme;       // "TaharezLook.scheme"
extern const std::string guiVanillaScheme;       // "VanillaSkin.scheme"
extern const std::string guiDefaultFont;         // "DejaVuSans-10.font"
extern const std::string guiFontFile;            // "DejaVuSans.ttf"
extern const std::string guiMouseArrow;          // "GlossySerpentFHDCursors/MouseArrow"
extern const std::string guiSelectionBrush;      // "GlossySerpentFHD/MultiListSelectionBrush"
extern const std::string guiInventoryLookFile;   // "InventoryComponents.looknfeel"
extern const std::string layoutOptionsMenu;      // "OptionsMenu.layout"
extern const std::string layoutNewGameInfo;      // "NewGameInfo.layout"
extern const std::string layoutMultiplayerOptions;
extern const std::string layoutHelpTextLog;
extern const std::string layoutPlayerInventory;

// ------------------------------------------------------------------- lists
// Each list in declaration order; built on first use, then read-only.
const std::vector<std::string>& textureFiles();          // the 46 "media/" textures
const std::vector<std::string>& shaderLayerTextureFiles();  // the mouth layers
const std::vector<std::string>& spriteSheetFiles();      // explosion and smoke sheets
const std::vector<std::string>& weaponSoundFiles();      // 6
const std::vector<std::string>& soundFiles();            // 12
const std::vector<std::string>& meshFiles();             // 47, B3D ones last
const std::vector<std::string>& animatedMeshFiles();     // the three B3D files
const std::vector<std::string>& itemIconFiles();         // item and group icons
const std::vector<std::string>& layoutFiles();           // the five window layouts

}  // namespace grelk::assets
