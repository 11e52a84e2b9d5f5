// Frames per second of the game's OpenGL window, with the draw calls and
// triangles of a frame, in one run:
//   empty        the window with no world (the game's start screen);
//   world/effects, world/plain
//                a new generated world, the player standing on the island,
//                with the effects (shadows, glow) on and off;
//   world/*_no_prepass
//                the same without the terrain's depth pre-pass, the frame
//                as it was drawn before that pass;
//   world/plain/full_terrain_programs
//                effects off, the terrain drawn by programs that read every
//                texture layer, also those that are the same layer (the
//                frame as drawn before the programs read a shared layer
//                once);
//   world/plain/every_plane_terrain_programs
//                effects off, the terrain drawn by programs that read every
//                plane of the side texture in every pixel (the frame as
//                drawn before the programs skipped the side reads of
//                pixels that show only the top texture);
//   SamePicture  not a speed: the world's frame with the pre-pass and
//                without, with the terrain programs that read shared
//                layers once and those that read every layer, and with
//                those that skip side reads and those that read every
//                plane, compared pixel by pixel;
//   TerrainReadCensus
//                not a speed: the texture reads the terrain programs make
//                per terrain pixel of the world's frame against those its
//                picture needs (TerrainReadCensus.h);
//   floor        the same visible triangles (every mesh the world's frame
//                leaves unculled, in world space) as one mesh buffer with one
//                plain textured material, drawn in the same window; its
//                counters hold each world case's frame time over its own.
//   floor/interleaved
//                the floor again, each iteration followed by the world's
//                frames with the effects off and on: `plain_ratio` and
//                `effects_ratio` set side by side frames that the machine's
//                load met alike, where the floor's own ratios compare cases
//                run a minute or more apart.
// Draw calls, triangles and frames are counted at OpenGL itself
// (GlCallCounter.h): every draw call, and one buffer swap per frame.
//
// Every world case changes the frame (effects, the terrain's depth
// pre-pass, the terrain's programs) for its own measuring only and puts the
// world's own setup back before it ends. A case that finds the setup
// changed is skipped with what it found, and the program exits with 1: its
// figures would be those of another frame than it names (the interleaved
// floor's ratios once ran with the pre-pass a picture comparison had left
// hidden, 3.6 times the floor instead of 2.4).
//
// Needs an X display of at least 1200 x 800 (the game's window size):
//   xvfb-run -a -s "-screen 0 1280x1024x24" taskset -c 0,1 build/bench/frame_rate_bench
// Without a display it stops at once with a message and no figures.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchWorld.h"
#include "GlCallCounter.h"
#include "framework/Gamestate.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/app/GameStart.h"
#include "game/app/World.h"
#include "framework/rendering/EffectHandler.h"
#include "framework/rendering/Material.h"
#include "framework/rendering/ShaderMaterialFactory.h"
#include "framework/rendering/SharedTextureLayers.h"
#include "game/graphics/GameAssetHandles.h"
#include "game/graphics/DepthPrepass.h"
#include "game/graphics/Graphics.h"
#include "game/player/Player.h"
#include "game/player/PlayerFlyComponent.h"
#include "tests/support/FramePixels.h"
#include "tests/support/RunFolder.h"
#include "tests/support/TerrainProgramFiles.h"
#include "TerrainReadCensus.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace irr;

constexpr auto kPatience = std::chrono::seconds(60);
const core::dimension2du kWindowSize(1200, 800);
// Frames in one timed iteration, and the iterations of a case.
constexpr int kFramesPerIteration = 20;
constexpr int kIterations = 5;
// Frames drawn, unmeasured, after a switch (effects, pre-pass).
constexpr int kWarmUpFrames = 10;
// The scene counts as settled once the triangles of a frame stay within
// this share over kSettledWindows windows of frames in a row.
constexpr double kSettledShare = 0.01;
constexpr int kSettledWindows = 3;

// Polls every millisecond, unlike the tests' waitFor with its growing
// pause: a frame run is timed from when its swaps are seen.
template <typename Condition>
bool waitFor(Condition condition, Clock::duration limit = kPatience) {
  const auto end = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// What a run of frames drew, counted at OpenGL.
struct FrameSample {
  double seconds = 0.0;
  double frames = 0.0;
  double drawCalls = 0.0;
  double triangles = 0.0;

  FrameSample& operator+=(const FrameSample& other) {
    seconds += other.seconds;
    frames += other.frames;
    drawCalls += other.drawCalls;
    triangles += other.triangles;
    return *this;
  }
  double framesPerSecond() const { return seconds > 0.0 ? frames / seconds : 0.0; }
  double perFrame(double total) const { return frames > 0.0 ? total / frames : 0.0; }
};

FrameSample difference(const bench::GlCallCounts& from, const bench::GlCallCounts& to, Clock::duration time) {
  FrameSample sample;
  sample.seconds = std::chrono::duration<double>(time).count();
  sample.frames = static_cast<double>(to.swaps - from.swaps);
  sample.drawCalls = static_cast<double>(to.drawCalls - from.drawCalls);
  sample.triangles = static_cast<double>(to.triangles - from.triangles);
  return sample;
}

// The visible triangles of a frame, merged: positions in world space, one
// buffer, one texture.
struct MergedScene {
  scene::CDynamicMeshBuffer* buffer = nullptr;
  video::SMaterial material;
  core::matrix4 view;
  core::matrix4 projection;
  video::SColor clear{0xff7c4955u};
};

void appendBuffer(const scene::IMeshBuffer& from, const core::matrix4& toWorld, scene::CDynamicMeshBuffer& into) {
  const u32 base = into.getVertexBuffer().size();
  for (u32 v = 0; v < from.getVertexCount(); ++v) {
    video::S3DVertex vertex(from.getPosition(v), from.getNormal(v), video::SColor(0xffffffff), from.getTCoords(v));
    toWorld.transformVect(vertex.Pos);
    toWorld.rotateVect(vertex.Normal);
    into.getVertexBuffer().push_back(vertex);
  }
  const u32 count = from.getIndexCount();
  for (u32 i = 0; i < count; ++i) {
    // Irrlicht hands 32-bit indices through its 16-bit pointer type.
    const void* indices = from.getIndices();
    const u32 index = from.getIndexType() == video::EIT_32BIT ? static_cast<const u32*>(indices)[i]
                                                               : static_cast<const u16*>(indices)[i];
    into.getIndexBuffer().push_back(base + index);
  }
}

const scene::IMesh* meshOf(scene::ISceneNode* node) {
  switch (node->getType()) {
    case scene::ESNT_MESH:
    case scene::ESNT_OCTREE: return static_cast<scene::IMeshSceneNode*>(node)->getMesh();
    case scene::ESNT_ANIMATED_MESH: {
      scene::IAnimatedMesh* mesh = static_cast<scene::IAnimatedMeshSceneNode*>(node)->getMesh();
      return mesh ? mesh->getMesh(0) : nullptr;
    }
    default: return nullptr;
  }
}

// Every visible mesh the camera does not cull, as Irrlicht's own drawing
// would choose them; the first textured material lends its texture.
void collectVisible(scene::ISceneManager* smgr, scene::ISceneNode* node, MergedScene& merged) {
  if (!node->isVisible()) return;
  const scene::IMesh* mesh = meshOf(node);
  if (mesh && !smgr->isCulled(node)) {
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
      const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
      if (!buffer || buffer->getIndexCount() == 0) continue;
      appendBuffer(*buffer, node->getAbsoluteTransformation(), *merged.buffer);
      if (!merged.material.getTexture(0) && b < node->getMaterialCount()) {
        merged.material.setTexture(0, node->getMaterial(b).getTexture(0));
      }
    }
  }
  for (scene::ISceneNode* child : node->getChildren()) collectVisible(smgr, child, merged);
}

// How the terrain is drawn: by the game's own programs, by programs that
// read every texture layer (also layers that are one), by programs that
// read every plane of the side texture in every pixel, or by the census of
// texture reads (TerrainReadCensus.h).
enum class TerrainPrograms { kGame, kEveryLayer, kEveryPlane, kReadCensus };

// What the cases change in the world's frame.
struct FrameSetup {
  bool effects = false;
  bool prepass = false;
  // Terrain materials drawn by a program other than the game's own.
  int otherTerrainPrograms = 0;
};

// How `found` differs from `wanted`, in words; empty when it does not.
std::string setupDifference(const FrameSetup& found, const FrameSetup& wanted) {
  std::string text;
  auto add = [&text](const std::string& what) { text += (text.empty() ? "" : ", ") + what; };
  if (found.effects != wanted.effects) add(std::string("the effects are ") + (found.effects ? "on" : "off"));
  if (found.prepass != wanted.prepass) {
    add(std::string("the terrain's depth pre-pass is ") + (found.prepass ? "shown" : "hidden"));
  }
  if (found.otherTerrainPrograms != wanted.otherTerrainPrograms) {
    add(std::to_string(found.otherTerrainPrograms) + " terrain materials are drawn by programs not the game's");
  }
  return text;
}

// One game window for the whole run: its empty start screen first, then a
// new world in it.
class FrameSession {
 public:
  explicit FrameSession(const std::string& folder) : m_Game(folder, video::EDT_OPENGL) {}

  ~FrameSession() {
    if (m_Merged.buffer) m_Merged.buffer->drop();
  }

  // The problem, or an empty text once the window is the game's own size.
  std::string checkWindow() {
    if (!m_Game.started()) return "the World did not start";
    if (!graphics()->hasWindow()) return "the game made no window";
    core::dimension2du size;
    onRenderThread([&] { size = graphics()->engineForTests().driver->getScreenSize(); });
    if (size != kWindowSize) {
      return "the window is " + std::to_string(size.Width) + " x " + std::to_string(size.Height) +
             ", not 1200 x 800 (is the display big enough?)";
    }
    return {};
  }

  // The problem, or an empty text once the player stands in a settled scene.
  std::string startWorld() {
    if (m_WorldStarted) return {};
    world()->getMessageService()->send(grelk::NewGameMessage("FrameRate"));
    if (!waitFor([&] { return m_Game.start()->getCompletedStarts() >= 1; })) return "the new world did not start";
    auto player = std::dynamic_pointer_cast<grelk::Player>(grelk::Gamestate::get().getPlayer());
    if (!player) return "the world has no real player";
    auto drive = player->getComponent<grelk::PlayerFlyComponent>();
    if (!drive || !waitFor([&] { return drive->isStanding(); })) return "the player never stood";
    // The chunks around the player load for a while after it stands.
    double last = -1.0;
    int steady = 0;
    const bool settled = waitFor([&] {
      const FrameSample sample = measure(kFramesPerIteration);
      const double triangles = sample.perFrame(sample.triangles);
      steady = last > 0.0 && std::abs(triangles - last) <= kSettledShare * last ? steady + 1 : 0;
      last = triangles;
      return steady >= kSettledWindows;
    }, std::chrono::seconds(120));
    if (!settled) return "the scene never settled";
    m_WorldStarted = true;
    m_WorldSetup = setupNow();
    return {};
  }

  // The frame's setup now: effects, pre-pass, terrain programs.
  FrameSetup setupNow() {
    FrameSetup setup;
    onRenderThread([&] { setup = drawingSetup(); });
    setup.effects = graphics()->areEffectsOn();
    return setup;
  }

  // What differs from the world's own setup, in words; empty when nothing.
  std::string setupLeftChanged() { return m_WorldStarted ? setupDifference(setupNow(), m_WorldSetup) : ""; }

  // Back to the world's own setup, as each case leaves it.
  void restoreWorldSetup() {
    if (!m_WorldStarted) return;
    const FrameSetup now = setupNow();
    if (now.otherTerrainPrograms != m_WorldSetup.otherTerrainPrograms) setTerrainPrograms(TerrainPrograms::kGame);
    if (now.prepass != m_WorldSetup.prepass) setDepthPrepass(m_WorldSetup.prepass);
    if (now.effects != m_WorldSetup.effects) setEffects(m_WorldSetup.effects);
  }

  void setEffects(bool on) {
    if (graphics()->areEffectsOn() != on) graphics()->toggleEffects();
    // The frame under way may still be drawn the other way; a few more let
    // the renderer settle into the new way.
    measure(kWarmUpFrames);
  }

  // The next `frames` frames, from one buffer swap to another.
  FrameSample measure(int frames) {
    const std::uint64_t before = bench::readGlCallCounts().swaps;
    waitFor([&] { return bench::readGlCallCounts().swaps > before; });
    const bench::GlCallCounts from = bench::readGlCallCounts();
    const auto begin = Clock::now();
    waitFor([&] { return bench::readGlCallCounts().swaps >= from.swaps + static_cast<std::uint64_t>(frames); });
    return difference(from, bench::readGlCallCounts(), Clock::now() - begin);
  }

  // Takes the frame's visible triangles and the camera, once.
  std::size_t mergeVisibleScene() {
    if (m_Merged.buffer) return m_Merged.buffer->getIndexCount() / 3;
    onRenderThread([&] {
      const grelk::GraphicsEngineForTests engine = graphics()->engineForTests();
      scene::ISceneManager* smgr = engine.sceneManager;
      scene::ICameraSceneNode* camera = smgr->getActiveCamera();
      if (!camera) return;
      m_Merged.buffer = new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_32BIT);
      m_Merged.material.Lighting = false;
      m_Merged.material.MaterialType = video::EMT_SOLID;
      collectVisible(smgr, smgr->getRootSceneNode(), m_Merged);
      m_Merged.buffer->setHardwareMappingHint(scene::EHM_STATIC);
      m_Merged.buffer->recalculateBoundingBox();
      m_Merged.view = camera->getViewMatrix();
      m_Merged.projection = camera->getProjectionMatrix();
      m_Merged.clear = video::SColor(graphics()->getClearColour());
    });
    return m_Merged.buffer ? m_Merged.buffer->getIndexCount() / 3 : 0;
  }

  // Draws the merged triangles alone for `frames` frames on the render
  // thread; the World's own frames wait meanwhile.
  FrameSample drawMerged(int frames) {
    FrameSample sample;
    onRenderThread([&] {
      video::IVideoDriver* driver = graphics()->engineForTests().driver;
      const bench::GlCallCounts from = bench::readGlCallCounts();
      const auto begin = Clock::now();
      for (int f = 0; f < frames; ++f) {
        driver->beginScene(true, true, m_Merged.clear);
        driver->setTransform(video::ETS_VIEW, m_Merged.view);
        driver->setTransform(video::ETS_PROJECTION, m_Merged.projection);
        driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
        driver->setMaterial(m_Merged.material);
        driver->drawMeshBuffer(m_Merged.buffer);
        driver->endScene();
      }
      sample = difference(from, bench::readGlCallCounts(), Clock::now() - begin);
    });
    return sample;
  }

  // The terrain's depth pre-pass on or off (off: the frame as drawn before
  // it existed).
  void setDepthPrepass(bool on) {
    onRenderThread([&] {
      scene::ISceneManager* smgr = graphics()->engineForTests().sceneManager;
      if (scene::ISceneNode* prepass = smgr->getSceneNodeFromId(grelk::kDepthPrepassNodeId)) prepass->setVisible(on);
    });
    measure(kWarmUpFrames);
  }

  // The terrain drawn by the game's own programs or by the programs of a
  // way it was drawn before.
  void setTerrainPrograms(TerrainPrograms programs) {
    onRenderThread([&] { switchTerrainPrograms(programs); });
    measure(kWarmUpFrames);
  }

  // The world's frame drawn with the pre-pass and without, compared pixel
  // by pixel: how many differ by more than one step in a channel, and the
  // largest difference.
  std::pair<int, int> comparePrepassPictures(bool effects) {
    return comparePictures(effects, [&](bool second) {
      scene::ISceneManager* smgr = graphics()->engineForTests().sceneManager;
      scene::ISceneNode* prepass = smgr->getSceneNodeFromId(grelk::kDepthPrepassNodeId);
      if (!prepass) return false;
      prepass->setVisible(second);
      return true;
    });
  }

  // The same with the game's terrain programs and those of `before`;
  // {-1, -1} when no terrain in view has a program of the game's that
  // differs from that way's.
  std::pair<int, int> compareTerrainProgramPictures(bool effects, TerrainPrograms before) {
    return comparePictures(effects, [&](bool second) {
      const int switched = switchTerrainPrograms(second ? before : TerrainPrograms::kGame);
      return !second || switched > 0;
    });
  }

  // The world's frame drawn the first way and the second, compared pixel
  // by pixel: how many differ by more than one step in a channel, and the
  // largest difference. `setWay(second)` runs on the render thread and says
  // whether it could; the setup found before is set again afterwards.
  template <class SetWay>
  std::pair<int, int> comparePictures(bool effects, SetWay&& setWay) {
    std::vector<u32> pictures[2];
    onRenderThread([&] {
      const FrameSetup found = drawingSetup();
      for (int second = 0; second < 2; ++second) {
        if (!setWay(second == 1)) break;
        pictures[second] = drawnPicture(effects);
      }
      setDrawingSetup(found);
    });
    if (pictures[0].empty() || pictures[0].size() != pictures[1].size()) return {-1, -1};
    const testsupport::FrameDifference difference = testsupport::frameDifference(pictures[0], pictures[1], 1);
    return {static_cast<int>(difference.differing), difference.largest};
  }

  // The world's frame with its terrain drawn by the census programs, the
  // effects off; empty sums when no terrain in view has a program of the
  // game's or no picture was taken.
  bench::ReadCensus readCensus() {
    std::vector<u32> picture;
    onRenderThread([&] {
      if (switchTerrainPrograms(TerrainPrograms::kReadCensus) == 0) return;
      picture = drawnPicture(false);
      switchTerrainPrograms(TerrainPrograms::kGame);
    });
    bench::ReadCensus census;
    for (u32 pixel : picture) census.add(pixel);
    return census;
  }

  std::map<std::string, double>& framesPerSecond() { return m_FramesPerSecond; }

 private:
  // Render thread: the pre-pass and the terrain programs (not the effects).
  FrameSetup drawingSetup() {
    FrameSetup setup;
    scene::ISceneManager* smgr = graphics()->engineForTests().sceneManager;
    scene::ISceneNode* prepass = smgr->getSceneNodeFromId(grelk::kDepthPrepassNodeId);
    setup.prepass = prepass && prepass->isVisible();
    for (scene::ISceneNode* node : smgr->getRootSceneNode()->getChildren()) {
      if (node->getID() != grelk::kTerrainNodeId) continue;
      for (u32 m = 0; m < node->getMaterialCount(); ++m) {
        const s32 type = node->getMaterial(m).MaterialType;
        const s32 game = gameProgramOf(type);
        if (game != 0 && type != game) ++setup.otherTerrainPrograms;
      }
    }
    return setup;
  }

  // Render thread: sets the pre-pass and the terrain programs of `setup`
  // (terrain programs: only back to the game's own).
  void setDrawingSetup(const FrameSetup& setup) {
    scene::ISceneManager* smgr = graphics()->engineForTests().sceneManager;
    if (scene::ISceneNode* prepass = smgr->getSceneNodeFromId(grelk::kDepthPrepassNodeId)) {
      prepass->setVisible(setup.prepass);
    }
    if (setup.otherTerrainPrograms == 0) switchTerrainPrograms(TerrainPrograms::kGame);
  }

  // Render thread: one frame of the world as it is set up now, read back
  // before it is shown.
  std::vector<u32> drawnPicture(bool effects) {
    const grelk::GraphicsEngineForTests engine = graphics()->engineForTests();
    engine.driver->beginScene(true, true, video::SColor(graphics()->getClearColour()));
    if (effects) engine.effectHandler->update();
    else engine.sceneManager->drawAll();
    std::vector<u32> picture = testsupport::framePixels(engine.driver);
    engine.driver->endScene();
    return picture;
  }

  // Render thread. Builds, once, the programs of `to` for each terrain
  // material of the game whose program differs from them (with the same
  // ranges); then sets the terrain nodes' materials to the programs of
  // `to`. Answers how many materials it switched.
  int switchTerrainPrograms(TerrainPrograms to) {
    if (to != TerrainPrograms::kGame && !m_Before.count(to)) buildTerrainPrograms(to);
    int switched = 0;
    scene::ISceneManager* smgr = graphics()->engineForTests().sceneManager;
    for (scene::ISceneNode* node : smgr->getRootSceneNode()->getChildren()) {
      if (node->getID() != grelk::kTerrainNodeId) continue;
      for (u32 m = 0; m < node->getMaterialCount(); ++m) {
        video::SMaterial& material = node->getMaterial(m);
        const s32 game = gameProgramOf(material.MaterialType);
        const s32 wanted = to == TerrainPrograms::kGame ? game : programOf(to, game);
        if (game == 0 || wanted == 0 || wanted == material.MaterialType) continue;
        material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(wanted);
        ++switched;
      }
    }
    return switched;
  }

  // The game's program of a terrain node's material type, whichever way it
  // is drawn now; 0 when no way built so far has a program for it (there is
  // nothing to switch then).
  s32 gameProgramOf(s32 type) const {
    for (const auto& [way, programs] : m_Before) {
      for (const auto& [game, before] : programs) {
        if (type == game || type == before) return game;
      }
    }
    return 0;
  }
  s32 programOf(TerrainPrograms way, s32 game) const {
    const auto programs = m_Before.find(way);
    if (programs == m_Before.end()) return 0;
    const auto found = programs->second.find(game);
    return found == programs->second.end() ? 0 : found->second;
  }

  // Every layer: the program without the names of the layers that are one.
  // Every plane: the game's program with those names and READ_EVERY_PLANE,
  // for the programs that skip side reads. Census: the census programs,
  // written into the run folder first, with the game's names.
  void buildTerrainPrograms(TerrainPrograms way) {
    std::map<s32, s32>& programs = m_Before[way];
    if (way == TerrainPrograms::kReadCensus &&
        !(testsupport::writeTerrainProgram(bench::kTerrainCensusName, bench::kTerrainCensusFragment) &&
          testsupport::writeTerrainProgram(bench::kLevelTerrainCensusName, bench::kLevelTerrainCensusFragment))) {
      return;
    }
    const std::shared_ptr<const grelk::GameAssetHandles> assets = graphics()->getAssetHandles();
    const grelk::GameMaterials* handles = &assets->materials;
    const grelk::GraphicsEngineForTests engine = graphics()->engineForTests();
    framework::irrlicht::ShaderMaterialFactory factory(engine.device, nullptr);
    const bool census = way == TerrainPrograms::kReadCensus;
    for (const auto& material :
         {handles->materialSandPebbles, handles->materialRockGrass, handles->materialRock,
          handles->materialSoilDroven, handles->materialSoilDirt, handles->materialDrovenWoodRock,
          handles->materialDrovenWoodOil, handles->materialLevelRockGrass}) {
      if (!material) continue;
      framework::MaterialProperties p = material->getProperties();
      const char* program = p.shaderKind == 2    ? (census ? bench::kTerrainCensusName : "shader_terrain")
                            : p.shaderKind == 14 ? (census ? bench::kLevelTerrainCensusName
                                                           : "shader_terrain_vertical_level")
                                                 : nullptr;
      if (!program || p.shaderMaterialType <= 0) continue;
      if (way == TerrainPrograms::kEveryPlane && p.shaderKind != 2) continue;
      std::vector<std::string> defines;
      if (way != TerrainPrograms::kEveryLayer) {
        const video::SMaterial* shown = terrainMaterialOfType(engine.sceneManager, p.shaderMaterialType);
        if (!shown) continue;
        defines = framework::irrlicht::sharedTextureLayers(*shown);
      }
      if (way == TerrainPrograms::kEveryPlane) defines.push_back("READ_EVERY_PLANE");
      const s32 before = factory.createTerrainShaderMaterial(program, &p.topRange, &p.bottomRange, &p.levelTop,
                                                             &p.levelBottom, defines);
      if (before > 0) programs[p.shaderMaterialType] = before;
    }
  }

  // A terrain node's material drawn by the game's program `type`; null when
  // no terrain node has one.
  static const video::SMaterial* terrainMaterialOfType(scene::ISceneManager* smgr, s32 type) {
    for (scene::ISceneNode* node : smgr->getRootSceneNode()->getChildren()) {
      if (node->getID() != grelk::kTerrainNodeId) continue;
      for (u32 m = 0; m < node->getMaterialCount(); ++m) {
        if (node->getMaterial(m).MaterialType == type) return &node->getMaterial(m);
      }
    }
    return nullptr;
  }

  const std::shared_ptr<grelk::World>& world() const { return m_Game.world(); }
  std::shared_ptr<grelk::Graphics> graphics() const { return world()->getGraphics(); }
  template <class Call>
  void onRenderThread(Call&& call) {
    world()->getWorker()->invokeAndWait(std::forward<Call>(call));
  }

  testsupport::InRunFolder m_RunFolder;
  bench::BenchWorld m_Game;
  bool m_WorldStarted = false;
  // The frame as the world set it up, which each case leaves it.
  FrameSetup m_WorldSetup;
  MergedScene m_Merged;
  std::map<std::string, double> m_FramesPerSecond;
  // Per way of drawing before: the game's terrain program -> that way's.
  std::map<TerrainPrograms, std::map<s32, s32>> m_Before;
};

std::string g_Folder;
std::unique_ptr<FrameSession> g_Session;
std::string g_SessionProblem;
// Set once a case found the frame's setup left changed by another.
bool g_SetupLeftChanged = false;

// The session, made at the first case; null (and the problem said) when it
// cannot run.
FrameSession* session(benchmark::State& state) {
  if (!g_Session && g_SessionProblem.empty()) {
    if (!::getenv("DISPLAY")) {
      g_SessionProblem = "needs an X display (DISPLAY is not set)";
    } else {
      g_Folder = (fs::temp_directory_path() / "tarvok-bench-XXXXXX").string();
      if (!::mkdtemp(g_Folder.data())) {
        g_SessionProblem = "no temporary folder";
        g_Folder.clear();
      } else {
        g_Session = std::make_unique<FrameSession>(g_Folder);
        g_SessionProblem = g_Session->checkWindow();
      }
    }
  }
  if (!g_SessionProblem.empty()) {
    state.SkipWithError(g_SessionProblem.c_str());
    return nullptr;
  }
  return g_Session.get();
}

void report(benchmark::State& state, const FrameSample& total) {
  state.counters["fps"] = total.framesPerSecond();
  state.counters["draw_calls"] = total.perFrame(total.drawCalls);
  state.counters["triangles"] = total.perFrame(total.triangles);
}

template <class Measure>
FrameSample timeFrames(benchmark::State& state, Measure&& measure) {
  FrameSample total;
  for (auto _ : state) {
    const FrameSample sample = measure();
    if (sample.frames < 1.0) {
      state.SkipWithError("no frame was drawn");
      break;
    }
    state.SetIterationTime(sample.seconds / sample.frames);
    total += sample;
  }
  return total;
}

// The session with its world started and settled, in the world's own
// setup; null (and the problem said) when it cannot run.
FrameSession* worldSession(benchmark::State& state) {
  FrameSession* game = session(state);
  if (!game) return nullptr;
  std::string problem = game->startWorld();
  if (problem.empty()) {
    const std::string changed = game->setupLeftChanged();
    if (changed.empty()) return game;
    g_SetupLeftChanged = true;
    problem = "an earlier case left the frame changed: " + changed;
  }
  state.SkipWithError(problem.c_str());
  return nullptr;
}

// Puts the world's own setup back when a world case ends, however it ends.
class RestoresWorldSetup {
 public:
  explicit RestoresWorldSetup(FrameSession& game) : m_Game(game) {}
  ~RestoresWorldSetup() { m_Game.restoreWorldSetup(); }
  RestoresWorldSetup(const RestoresWorldSetup&) = delete;
  RestoresWorldSetup& operator=(const RestoresWorldSetup&) = delete;

 private:
  FrameSession& m_Game;
};

void BM_EmptyWindow(benchmark::State& state) {
  FrameSession* game = session(state);
  if (!game) return;
  const FrameSample total = timeFrames(state, [&] { return game->measure(kFramesPerIteration); });
  game->framesPerSecond()["empty"] = total.framesPerSecond();
  report(state, total);
}

void BM_World(benchmark::State& state, bool effects, bool prepass) {
  FrameSession* game = worldSession(state);
  if (!game) return;
  const RestoresWorldSetup restore(*game);
  game->setEffects(effects);
  game->setDepthPrepass(prepass);
  const FrameSample total = timeFrames(state, [&] { return game->measure(kFramesPerIteration); });
  game->framesPerSecond()[std::string(effects ? "effects" : "plain") + (prepass ? "" : "_no_prepass")] =
      total.framesPerSecond();
  report(state, total);
}

// Effects off, the terrain drawn by the programs of a way it was drawn
// before; each iteration also times the same frames with the game's
// programs, so that the counter `over` (that way's frame time over the
// game's) compares the two on the same scene, interleaved.
void BM_WorldTerrainPrograms(benchmark::State& state, TerrainPrograms before, const char* name,
                             const char* over) {
  FrameSession* game = worldSession(state);
  if (!game) return;
  const RestoresWorldSetup restore(*game);
  game->setEffects(false);
  FrameSample own;
  const FrameSample total = timeFrames(state, [&] {
    game->setTerrainPrograms(before);
    const FrameSample then = game->measure(kFramesPerIteration);
    game->setTerrainPrograms(TerrainPrograms::kGame);
    own += game->measure(kFramesPerIteration);
    return then;
  });
  game->framesPerSecond()[name] = total.framesPerSecond();
  report(state, total);
  if (own.framesPerSecond() > 0.0) {
    state.counters["game_fps"] = own.framesPerSecond();
    state.counters[over] = own.framesPerSecond() / total.framesPerSecond();
  }
}

void BM_Floor(benchmark::State& state) {
  FrameSession* game = worldSession(state);
  if (!game) return;
  const RestoresWorldSetup restore(*game);
  game->setEffects(false);
  if (game->mergeVisibleScene() == 0) {
    state.SkipWithError("the world showed no triangles");
    return;
  }
  const FrameSample total = timeFrames(state, [&] { return game->drawMerged(kFramesPerIteration); });
  report(state, total);
  // Each case's frame time over the floor's, from the cases of this run.
  const double floor = total.framesPerSecond();
  for (const auto& [name, fps] : game->framesPerSecond()) {
    if (fps > 0.0) state.counters[name + "_ratio"] = floor / fps;
  }
}

// The floor, each iteration followed by the same number of the world's
// frames with the effects off and then on.
void BM_FloorInterleaved(benchmark::State& state) {
  FrameSession* game = worldSession(state);
  if (!game) return;
  const RestoresWorldSetup restore(*game);
  if (game->mergeVisibleScene() == 0) {
    state.SkipWithError("the world showed no triangles");
    return;
  }
  FrameSample plain, effects;
  const FrameSample total = timeFrames(state, [&] {
    const FrameSample floor = game->drawMerged(kFramesPerIteration);
    game->setEffects(false);
    plain += game->measure(kFramesPerIteration);
    game->setEffects(true);
    effects += game->measure(kFramesPerIteration);
    return floor;
  });
  report(state, total);
  const double floor = total.framesPerSecond();
  if (plain.framesPerSecond() > 0.0) state.counters["plain_ratio"] = floor / plain.framesPerSecond();
  if (effects.framesPerSecond() > 0.0) state.counters["effects_ratio"] = floor / effects.framesPerSecond();
}

// Not a speed: how many texture reads the terrain programs make per terrain
// pixel of the world's frame and how many its picture needs, and what share
// of the frame is terrain and, of that, drawn by the level program.
void BM_TerrainReadCensus(benchmark::State& state) {
  FrameSession* game = worldSession(state);
  if (!game) return;
  const RestoresWorldSetup restore(*game);
  game->setEffects(false);
  bench::ReadCensus census;
  for (auto _ : state) census = game->readCensus();
  if (census.terrainPixels == 0.0) {
    state.SkipWithError("no terrain in view has a program of the game's, or no picture was taken");
    return;
  }
  state.counters["terrain_share"] = census.terrainPixels / census.pixels;
  state.counters["level_program_share"] = census.levelPixels / census.terrainPixels;
  state.counters["reads_per_pixel"] = census.made / census.terrainPixels;
  state.counters["needed_reads_per_pixel"] = census.needed / census.terrainPixels;
}

// Not a speed: the world's frame drawn two ways, compared pixel by pixel
// (compare(game, effects)) with the effects on (range 1) or off.
template <class Compare>
void reportSamePicture(benchmark::State& state, Compare&& compare, const char* noPicture) {
  FrameSession* game = worldSession(state);
  if (!game) return;
  const RestoresWorldSetup restore(*game);
  const bool effects = state.range(0) == 1;
  std::pair<int, int> result{-1, -1};
  for (auto _ : state) result = compare(*game, effects);
  if (result.first < 0) state.SkipWithError(noPicture);
  state.counters["differing_pixels"] = result.first;
  state.counters["largest_difference"] = result.second;
}

// With and without the pre-pass: the same picture (differing pixels 0).
void BM_SamePicture(benchmark::State& state) {
  reportSamePicture(
      state, [](FrameSession& game, bool effects) { return game.comparePrepassPictures(effects); },
      "no picture was taken");
}

// With the game's terrain programs and with those that read every layer
// (range 1 == 0) or every plane: the same picture (differing pixels 0).
void BM_SamePictureTerrainPrograms(benchmark::State& state) {
  const TerrainPrograms before = state.range(1) == 0 ? TerrainPrograms::kEveryLayer : TerrainPrograms::kEveryPlane;
  reportSamePicture(
      state,
      [before](FrameSession& game, bool effects) { return game.compareTerrainProgramPictures(effects, before); },
      "no terrain in view has a program of that way, or no picture was taken");
}

BENCHMARK(BM_EmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);
// Plain first: the first world case also meets what is left of the
// world's start (far chunks still loading on the same two cores).
BENCHMARK_CAPTURE(BM_World, plain, false, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK_CAPTURE(BM_World, effects, true, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);
// The same frames without the terrain's depth pre-pass, as they were drawn
// before it.
BENCHMARK_CAPTURE(BM_World, plain_no_prepass, false, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations);
BENCHMARK_CAPTURE(BM_World, effects_no_prepass, true, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations);
BENCHMARK_CAPTURE(BM_WorldTerrainPrograms, every_layer, TerrainPrograms::kEveryLayer, "plain_full_terrain_programs",
                  "full_over_shared")
    ->Name("BM_World/plain/full_terrain_programs")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations);
BENCHMARK_CAPTURE(BM_WorldTerrainPrograms, every_plane, TerrainPrograms::kEveryPlane,
                  "plain_every_plane_terrain_programs", "every_plane_over_skipping")
    ->Name("BM_World/plain/every_plane_terrain_programs")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations);
BENCHMARK(BM_SamePicture)->ArgName("effects")->Arg(0)->Arg(1)->Iterations(1);
BENCHMARK(BM_SamePictureTerrainPrograms)
    ->ArgNames({"effects", "every_plane"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1);
BENCHMARK(BM_TerrainReadCensus)->Iterations(1);
BENCHMARK(BM_Floor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_FloorInterleaved)
    ->Name("BM_Floor/interleaved")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3 * kIterations);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // The last case is checked here, as the next case would check it.
  if (g_Session) {
    const std::string changed = g_Session->setupLeftChanged();
    if (!changed.empty()) {
      std::fprintf(stderr, "The last case left the frame changed: %s\n", changed.c_str());
      g_SetupLeftChanged = true;
    }
  }
  if (g_SetupLeftChanged) std::fprintf(stderr, "A case left the frame changed: the figures after it are not valid\n");
  // The world closes before the program's static objects go.
  g_Session.reset();
  if (!g_Folder.empty()) {
    std::error_code ignored;
    fs::remove_all(g_Folder, ignored);
  }
  benchmark::Shutdown();
  return g_SetupLeftChanged ? 1 : 0;
}
