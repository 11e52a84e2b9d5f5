// The Graphics container over the null driver: stages, the view operations
// and the message handlers, and what happens without a device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "GraphicsFixture.h"
#include "LogCapture.h"
#include "tests/support/AwaitedFile.h"
#include "tests/support/TempFolder.h"
#include "framework/Entity.h"
#include "framework/NodeComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/messages/families/ComponentFamilies.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/rendering/EffectHandler.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "framework/rendering/Material.h"
#include "game/graphics/GameAssetHandles.h"
#include "game/graphics/MeshBufferSource.h"
#include "game/graphics/NodeFactory.h"
#include "game/graphics/ScreenshotFiles.h"
#include "game/graphics/Screenshots.h"

namespace {

using tarvok_test::GraphicsFixture;
using tarvok_test::LogCapture;
namespace msg = framework::messages;

// Runs the init stage but not the start stage, so a test that needs start calls runStart itself.
// The device is asserted because the tests go on to use the driver, scene manager and effect
// handler made with it.
class NullGraphics : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    ASSERT_TRUE(graphics->runInit());
    ASSERT_NE(graphics->engineForTests().device, nullptr);
  }
  // Irrlicht makes a newly added camera the active one by default and the scene manager owns it,
  // so the caller must not drop it. The local is filled by reference, which relies on onWorld
  // returning only after its task has run.
  irr::scene::ICameraSceneNode* addCamera() {
    irr::scene::ICameraSceneNode* camera = nullptr;
    onWorld([&] { camera = graphics->engineForTests().sceneManager->addCameraSceneNode(); });
    return camera;
  }
  float fieldOfView(irr::scene::ICameraSceneNode* camera) {
    float fov = 0;
    onWorld([&] { fov = camera->getFOV(); });
    return fov;
  }
};

class NoDeviceGraphics : public GraphicsFixture {
 protected:
  // A driver this build of the engine does not have: no device is made.
  NoDeviceGraphics() : GraphicsFixture(irr::video::EDT_DIRECT3D9) {}
};

// A missing device is not a failed stage: init and start both return true, and the later calls
// must cope with the empty engine. Two frames are drawn so that one log line proves the message is
// not repeated per frame.
TEST_F(NoDeviceGraphics, InitSaysWhyStartAndFramesDoNothingAndSayItOnce) {
  LogCapture log;
  ASSERT_TRUE(graphics->runInit());
  EXPECT_EQ(log.count("[error] Could not create graphics devices."), 1);
  EXPECT_EQ(graphics->engineForTests().device, nullptr);
  EXPECT_FALSE(graphics->getIrrlichtFactory());

  ASSERT_TRUE(graphics->runStart());
  onWorld([&] {
    graphics->frame();
    graphics->frame();
  });
  EXPECT_EQ(log.count("Graphics has no device"), 1);
  EXPECT_GE(environment->frameTimes.load(), 2) << "the frame time is written even without drawing";
  EXPECT_TRUE(graphics->takeScreenshot());
  onWorld([&] { graphics->toggleAlternateView(); });

  // Only the first three subscriptions exist.
  send(msg::FogMessage(true));
  onWorld();
  // The flag still has its starting value of -1, neither 0 nor 1, so no handler has seen the fog
  // message.
  EXPECT_EQ(environment->fog.load(), -1);
  send(grelk::NewGameMessage("a"));
  EXPECT_TRUE(graphics->getSettings());
}

// The frame clears the screen and the effect handler's scene buffer with one
// colour: the day's, or the flat colour when the sky dome is switched off,
// whatever the day factor says.
TEST_F(NullGraphics, EachFrameClearsTheScreenAndTheEffectsWithOneColour) {
  // The day colour runs linearly with the factor: red is 49 + 75 * f, green 29 + 44 * f and blue
  // 34 + 51 * f, each cut to a whole number. At f = 0.2 that gives 64, 37 and 44, which is
  // 0x40252c. The last case turns the sky dome back on, so the flat colour must not stick after
  // the switch is cleared.
  const struct {
    bool noSkybox;
    double dayFactor;
    std::uint32_t expected;
  } cases[] = {
      {false, 1.0, 0xff7c4955u},
      {false, 0.2, 0xff40252cu},  // R = trunc(64), G = trunc(37.8), B = trunc(44.2)
      {true, 0.2, 0xffffff80u},
      {true, 1.0, 0xffffff80u},
      {false, 0.6, 0xff5e3740u},  // R = trunc(94), G = trunc(55.4), B = trunc(64.6)
  };
  for (const auto& c : cases) {
    environment->noSkybox = c.noSkybox;
    send(msg::DayfactorMessage(c.dayFactor));
    onWorld([&] { graphics->frame(); });
    EXPECT_EQ(graphics->getClearColour(), c.expected) << c.noSkybox << " " << c.dayFactor;
    // Read on the render thread, where the frame set it.
    onWorld([&] { EXPECT_EQ(graphics->engineForTests().effectHandler->getClearColour().color, c.expected); });
  }
}

// The limits are 0.11 and 2.7415926, which is pi - 0.4. An input of 0.1 lies just under the lower
// limit and is raised to it, while 1.0 passes through unchanged.
TEST_F(NullGraphics, FieldOfViewStaysWithinItsLimits) {
  irr::scene::ICameraSceneNode* camera = addCamera();
  const struct {
    double in;
    float out;
  } cases[] = {{0.0, 0.11f}, {10.0, 2.7415926f}, {1.0, 1.0f}, {0.1, 0.11f}};
  for (const auto& c : cases) {
    onWorld([&] { graphics->setFieldOfView(c.in); });
    EXPECT_NEAR(fieldOfView(camera), c.out, 1e-6) << c.in;
  }
}

// The last argument of KeyMessage marks a held repeat, and the messages without it must leave the
// field of view at 1.0. The changes are made on the render thread, so each batch is followed by
// onWorld before the camera is read.
TEST_F(NullGraphics, FieldOfViewKeysActOnlyOnHeldRepeats) {
  irr::scene::ICameraSceneNode* camera = addCamera();
  onWorld([&] { graphics->setFieldOfView(1.0); });
  send(msg::KeyMessage(true, irr::KEY_F7, false, false, false));  // the state change itself
  send(msg::KeyMessage(true, irr::KEY_F9, false, false, false));
  onWorld();
  EXPECT_NEAR(fieldOfView(camera), 1.0f, 1e-6);
  // Ten repeats of F7 add 0.1, so one repeat is worth 0.01. The five F8 repeats below take back
  // 0.05, from 1.1 to 1.05. The looser tolerance leaves room for float error adding up over the
  // steps.
  for (int i = 0; i < 10; ++i) send(msg::KeyMessage(true, irr::KEY_F7, false, false, true));
  onWorld();
  EXPECT_NEAR(fieldOfView(camera), 1.1f, 1e-5);
  for (int i = 0; i < 5; ++i) send(msg::KeyMessage(true, irr::KEY_F8, false, false, true));
  onWorld();
  EXPECT_NEAR(fieldOfView(camera), 1.05f, 1e-5);
  // Three hundred steps would reach 1.05 + 3.0 = 4.05, so the keys must obey the same upper limit
  // as setFieldOfView.
  for (int i = 0; i < 300; ++i) send(msg::KeyMessage(true, irr::KEY_F7, false, false, true));
  onWorld();
  EXPECT_NEAR(fieldOfView(camera), 2.7415926f, 1e-6);
  // F9 returns to 1.2566371, the value that loadSettings also gives when there is no file.
  send(msg::KeyMessage(true, irr::KEY_F9, false, false, true));
  onWorld();
  EXPECT_NEAR(fieldOfView(camera), 1.2566371f, 1e-6);
}

// Entities are counted, not messages: a second factor for the same entity sends the count 1 again,
// and the first one for b sends 2. Factors of zero or below remove the entity without sending a
// count, and a message without an entity is ignored. The counts are compared with no onWorld in
// between, so these messages must be handled before send returns.
TEST_F(NullGraphics, BuddyFactorsCountEntitiesAndANewGameForgetsThem) {
  std::vector<int> counts;
  auto connection = processing->getDispatcher().connect<grelk::BuddyNumberMessage>(
      [&counts](const grelk::BuddyNumberMessage& m) { counts.push_back(m.getCount()); });
  auto a = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
  auto b = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
  send(msg::HealthFractionMessage(0.5, a));
  send(msg::HealthFractionMessage(0.7, a));
  send(msg::HealthFractionMessage(0.1, b));
  send(msg::HealthFractionMessage(0.0, a));
  send(msg::HealthFractionMessage(-1.0, b));
  send(msg::HealthFractionMessage(0.5, nullptr));
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(graphics->getBuddyFactorCount(), 0u);
  // Puts one entity back, which sends the fourth count. The load then has something to clear, and
  // the size check shows that clearing sent nothing.
  send(msg::HealthFractionMessage(0.5, a));
  send(grelk::LoadGameMessage("w"));
  EXPECT_EQ(graphics->getBuddyFactorCount(), 0u);
  EXPECT_EQ(counts.size(), 4u) << "emptying sends no count";
  // The slot writes to the local vector, so it is disconnected before that vector goes out of
  // scope.
  connection.disconnect();
}

// Each thread reports on its own entity, adding and removing it while new game messages empty the
// whole collection four times per thread. How the threads interleave is not fixed, so no exact
// final count can be expected. Four entities exist, which gives the upper bound.
TEST_F(NullGraphics, BuddyFactorsFromManyThreadsWhileGamesStart) {
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&] {
      auto e = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
      for (int i = 0; i < 200; ++i) {
        send(msg::HealthFractionMessage(i % 3 == 0 ? 0.0 : 0.5, e));
        if (i % 50 == 0) send(grelk::NewGameMessage("w"));
      }
    });
  }
  for (auto& s : senders) s.join();
  EXPECT_LE(graphics->getBuddyFactorCount(), 4u);
}

TEST_F(NullGraphics, SettingsFileGivesTheFieldOfViewAndIsWrittenBack) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarvok_graphics_settings";
  // The folder name is fixed, so anything a broken-off run left behind is removed first. A stale
  // graphics.dm would spoil the check for a missing file.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  environment->setWorldFolder(folder.string() + "/");
  irr::scene::ICameraSceneNode* camera = addCamera();

  onWorld([&] { graphics->loadSettings(); });
  EXPECT_NEAR(fieldOfView(camera), 1.2566371f, 1e-6) << "no file: the reset value";

  {
    // Written through a separate map in its own scope, which is gone before Graphics loads the
    // file. The unrelated key makes the file exist without holding a FOV.
    framework::data::DataMap file((folder / "graphics.dm").string());
    file.set("Other", 1);
    ASSERT_TRUE(file.save());
  }
  // Sent between writing the file and loading it, because the map opened by the first loadSettings
  // would otherwise go on without the new file's contents.
  send(grelk::NewGameMessage("w"));  // a map already open on the same file stays
  onWorld([&] { graphics->loadSettings(); });
  EXPECT_NEAR(fieldOfView(camera), 0.785f, 1e-6) << "a file without FOV gives the default";

  onWorld([&] {
    graphics->setFieldOfView(0.5);
    graphics->saveSettings();
  });
  // A fresh map reads the value from disk. Asking Graphics instead could give back what it holds
  // in memory.
  framework::data::DataMap reread((folder / "graphics.dm").string());
  EXPECT_FLOAT_EQ(reread.getOr<float>("FOV", 0.0f), 0.5f);
  // The field of view is moved away from the saved value first, so getting 0.5 back proves that
  // the load really set it.
  onWorld([&] {
    graphics->setFieldOfView(1.5);
    graphics->loadSettings();
  });
  EXPECT_NEAR(fieldOfView(camera), 0.5f, 1e-6);
  std::filesystem::remove_all(folder);
}

// The node alone identifies an entry. A second add with other numbers (7 and 9) makes no second
// entry, and a removal with 0 and 2 finds the entry added with 0 and 3. The counts are compared on
// both sides, in Graphics and in the effect handler, because the two must stay in step.
TEST_F(NullGraphics, ShadowAndGlowNodesAreKeptOnceAndUnknownRemovalsChangeNothing) {
  auto node = graphics->getIrrlichtFactory()->createSphereNode(1.0, 8);
  auto other = graphics->getIrrlichtFactory()->createSphereNode(1.0, 8);
  send(msg::AddShadowMessage(node, 0, 3));
  send(msg::AddShadowMessage(node, 7, 9));
  send(msg::AddGlowMessage(node));
  send(msg::AddGlowMessage(node));
  send(msg::RemoveShadowMessage(other, 0, 2));
  send(msg::RemoveGlowMessage(other));
  onWorld([&] {
    EXPECT_EQ(graphics->getShadowNodeCount(), 1u);
    EXPECT_EQ(graphics->engineForTests().effectHandler->getShadowEntryCount(), 1u);
    EXPECT_EQ(graphics->getGlowNodeCount(), 1u);
    EXPECT_EQ(graphics->engineForTests().effectHandler->getGlowNodeCount(), 1u);
  });
  send(msg::RemoveShadowMessage(node, 0, 2));
  send(msg::RemoveGlowMessage(node));
  onWorld([&] {
    EXPECT_EQ(graphics->getShadowNodeCount(), 0u);
    EXPECT_EQ(graphics->engineForTests().effectHandler->getShadowEntryCount(), 0u);
    EXPECT_EQ(graphics->getGlowNodeCount(), 0u);
  });
}

// The same message takes two routes. Sent on the render thread, it is carried out inside send, so
// the component is there on the next line. Sent from the test's own thread, it waits for the
// render thread, and the test must call onWorld before looking.
TEST_F(NullGraphics, ScenePartsAreReplacedAtOnceOnTheRenderThreadAndLaterFromElsewhere) {
  auto owner = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
  auto part = graphics->getIrrlichtFactory()->createSphereNode(1.0, 4);
  onWorld([&] {
    send(msg::GraphicsAddRemoveMessage(owner, part));
    EXPECT_EQ(owner->getComponents().size(), 1u) << "done before send returns";
  });

  auto second = graphics->getIrrlichtFactory()->createSphereNode(1.0, 4);
  send(msg::GraphicsAddRemoveMessage(owner, second));
  onWorld();
  EXPECT_EQ(owner->getComponents().size(), 2u);

  auto gone = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
  auto orphan = graphics->getIrrlichtFactory()->createSphereNode(1.0, 4);
  msg::GraphicsAddRemoveMessage late(gone, orphan);
  // The owner goes away after the message is made but before it is sent. The message must not keep
  // the entity alive, and the handler must cope with an owner that no longer exists.
  gone.reset();
  send(late);
  onWorld();
  // The two holders are orphan and the copy inside late. An entity that had taken the part would
  // make it three.
  EXPECT_EQ(orphan.use_count(), 2) << "nobody took the part: only the test and the message hold it";
}

// One empty mesh buffer and no materials.
class OneBufferSource : public grelk::MeshBufferSource {
 public:
  // addMeshBuffer takes its own reference, so the drop releases the one from new and leaves the
  // mesh as sole owner. Without the drop the buffer would leak.
  void addMeshBuffersTo(irr::scene::SMesh& mesh) const override {
    auto* buffer = new irr::scene::SMeshBuffer();
    mesh.addMeshBuffer(buffer);
    buffer->drop();
  }
  void getMaterials(std::map<int, std::shared_ptr<framework::Material>>& out) const override { out.clear(); }
};

// A caller waits for a scene node's build only so long. The mesh of a build
// that runs after its caller gave up must still be there when it runs (it
// was freed under it: a crash on busy machines).
TEST_F(NullGraphics, AMeshNodeBuiltAfterItsCallerGaveUpStillHasItsMesh) {
  const auto factory = std::make_shared<grelk::NodeFactory_impl>(graphics->getIrrlichtFactory());
  std::promise<void> hold;
  std::shared_future<void> released = hold.get_future().share();
  // The future is captured by value, so the task has its own hold on the shared state. Everything
  // posted after it waits until the promise is set.
  ASSERT_TRUE(world->post([released] { released.wait(); }));  // the render thread is busy
  // Both arguments are temporaries that die at the end of this statement, while the build is still
  // queued. The build must therefore not refer back to them. The call itself returns after its
  // limited wait, with a node object that has no scene node yet.
  const auto node = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(
      factory->createMeshNode(grelk::Vector(), OneBufferSource()));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getSceneNode(), nullptr) << "the caller gave up on the busy render thread";
  // Lets the render thread go on, and only now does the delayed build run. The onWorld below waits
  // for it, so a crash in the build would happen inside this test.
  hold.set_value();
  onWorld();  // the build has run, on the mesh it was given, and dropped its node
}

// The cube is added directly to the scene, not through a message, so stop has to clear nodes that
// Graphics did not make itself.
TEST_F(NullGraphics, StopClearsTheSceneAndEndsTheSubscriptions) {
  onWorld([&] { graphics->engineForTests().sceneManager->addCubeSceneNode(); });
  ASSERT_TRUE(graphics->runStart());
  stopGraphics();
  onWorld([&] {
    EXPECT_EQ(graphics->engineForTests().sceneManager->getRootSceneNode()->getChildren().size(), 0u);
    EXPECT_EQ(graphics->engineForTests().light, nullptr);
  });
  send(msg::FogMessage(true));
  onWorld();
  EXPECT_EQ(environment->fog.load(), -1);
  send(msg::DayfactorMessage(0.2));
  // This is the colour of day factor 1.0. A handler still connected could have moved it towards
  // 0xff40252c, the colour for 0.2.
  EXPECT_EQ(graphics->getClearColour(), 0xff7c4955u);
}

// Init makes the game's material handles once and hands out the same
// object to every asker; without a device there are none.
TEST_F(NullGraphics, InitMakesTheMaterialHandlesItHandsToWhoeverDraws) {
  const std::shared_ptr<const grelk::GameAssetHandles> handles = graphics->getAssetHandles();
  ASSERT_TRUE(handles);
  EXPECT_EQ(handles, graphics->getAssetHandles());
  ASSERT_TRUE(handles->materials.materialClouds);
  EXPECT_EQ(handles->materials.materialClouds->getKind(), 301u);
  ASSERT_TRUE(handles->materials.blackMaterial);
  ASSERT_TRUE(handles->materials.explosionMaterial);
  // The accessor must return the very same object as the field, not an equal copy.
  EXPECT_EQ(handles->materials.explosionTypeExplosion1(), handles->materials.explosionMaterial);
  EXPECT_FALSE(handles->models.modelSkyDome) << "this game makes no model table";
}

// The node factory over this Graphics' scene goes with its destroy stage,
// and no sooner: nothing may keep an ended game's Processing and engine.
TEST_F(NullGraphics, TheNodeFactoryIsInstalledUntilTheDestroyStage) {
  // This local keeps the factory object alive to the end of the test. The empty result after
  // destroy therefore means that the installed slot was cleared, not that the object died.
  const std::shared_ptr<grelk::NodeFactory_impl> installed = grelk::getNodeFactory();
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed->getFactory()->getProcessing(), processing);
  stopGraphics();
  EXPECT_EQ(grelk::getNodeFactory(), installed) << "a stop keeps it";
  ASSERT_TRUE(graphics->runDestroy());
  EXPECT_FALSE(grelk::getNodeFactory());
}

// A destroy uninstalls only its own factory: a later game's stays.
TEST_F(NullGraphics, ADestroyLeavesALaterGamesNodeFactoryInstalled) {
  // A second factory over the same engine stands in for the later game's. Installing it replaces
  // the one from init, so the destroy below finds a factory that is not its own and must leave it
  // in place.
  const auto later = std::make_shared<framework::irrlicht::IrrlichtFactory>(
      graphics->engineForTests().device, graphics->engineForTests().driver, world, processing);
  grelk::installNodeFactory(later);
  stopGraphics();
  ASSERT_TRUE(graphics->runDestroy());
  ASSERT_TRUE(grelk::getNodeFactory());
  EXPECT_EQ(grelk::getNodeFactory()->getFactory(), later);
  // Uninstalling names the factory to remove. The test does it by hand because the destroy stage
  // left this one alone, and it would otherwise stay installed for the tests that follow.
  grelk::uninstallNodeFactory(later);
  EXPECT_FALSE(grelk::getNodeFactory());
}

TEST_F(NoDeviceGraphics, HasNoWindowAndNoMaterialHandles) {
  ASSERT_TRUE(graphics->runInit());
  EXPECT_FALSE(graphics->hasWindow());
  EXPECT_FALSE(graphics->getAssetHandles());
}

TEST_F(NullGraphics, FogSwitchesTheWorldFlag) {
  send(msg::FogMessage(true));
  // The flag is written on the render thread, so the test waits for that thread before reading it.
  onWorld();
  EXPECT_EQ(environment->fog.load(), 1);
  send(msg::FogMessage(false));
  onWorld();
  EXPECT_EQ(environment->fog.load(), 0);
}

TEST_F(NullGraphics, ScreenshotFolderThatCannotBeMadeIsLoggedAndSkipped) {
  const std::filesystem::path previous = std::filesystem::current_path();
  testsupport::TempFolder folder("tarvok_screenshot_blocked");
  // The screenshots folder is looked up relative to the current directory, so the test moves into
  // a temporary one. A plain file with the folder's name then keeps the folder from being created.
  std::filesystem::current_path(folder.path());
  { std::ofstream("screenshots") << "a file where the folder should be"; }
  LogCapture log;
  irr::video::IImage* image = nullptr;
  onWorld([&] {
    image = graphics->engineForTests().driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(4, 4));
  });
  grelk::Screenshots screenshots;
  // An empty name reports the failure. The file in the way must still be a file afterwards, so
  // save may not remove it to make room.
  EXPECT_EQ(screenshots.save(image, graphics->engineForTests().driver), "");
  EXPECT_TRUE(log.contains("[error] Could not create the folder \"screenshots\""));
  EXPECT_TRUE(std::filesystem::is_regular_file("screenshots"));
  // Put back for the tests that run later in this process, and so that the temporary folder is no
  // longer the current directory when it is removed.
  std::filesystem::current_path(previous);
}

// The time differs from run to run, so only the shape is checked. The prefix is 23 characters and
// the date 8, which puts the T at index 31.
TEST(ScreenshotName, IsTheCompactLocalTimeInTheScreenshotsFolder) {
  const std::string name = grelk::screenshotFileName();
  ASSERT_EQ(name.size(), std::string("screenshots/screenshot_20140619T153045.png").size()) << name;
  EXPECT_EQ(name.rfind("screenshots/screenshot_", 0), 0u);
  EXPECT_EQ(name[31], 'T');
  EXPECT_EQ(name.substr(name.size() - 4), ".png");
}

// The number 1 stands for the plain name, so numbering starts at _2. In "shots.d/plain" the dot
// belongs to the folder and not to an extension, so the number goes at the very end.
TEST(ScreenshotName, ATakenNameGetsItsNumberBeforeTheExtension) {
  const struct {
    const char* name;
    int n;
    const char* expected;
  } cases[] = {
      {"screenshots/screenshot_20140619T153045.png", 1, "screenshots/screenshot_20140619T153045.png"},
      {"screenshots/screenshot_20140619T153045.png", 2, "screenshots/screenshot_20140619T153045_2.png"},
      {"screenshots/screenshot_20140619T153045.png", 12, "screenshots/screenshot_20140619T153045_12.png"},
      {"shots.d/plain", 3, "shots.d/plain_3"},
  };
  for (const auto& c : cases) EXPECT_EQ(grelk::numberedFileName(c.name, c.n), c.expected) << c.name << " " << c.n;
}

// Three screenshots within one second: each keeps its own file, none is
// replaced.
TEST(ScreenshotName, AFileOfTheSameSecondIsNeverReplaced) {
  testsupport::TempFolder folder("tarvok_screenshot_names");
  const std::string wanted = folder / "screenshot_20140619T153045.png";
  std::vector<std::string> names;
  // Each round wants the same name. The first gets it, the second finds it taken and gets _2, and
  // the third gets _3. The temporary file must be gone each time, since it is moved and not
  // copied.
  for (int i = 0; i < 3; ++i) {
    const std::string temporary = folder / ("part" + std::to_string(i));
    { std::ofstream(temporary) << "picture " << i; }
    std::string why;
    names.push_back(grelk::moveToFreeName(temporary, wanted, why));
    EXPECT_EQ(why, "");
    EXPECT_FALSE(std::filesystem::exists(temporary));
  }
  ASSERT_EQ(names, (std::vector<std::string>{wanted, grelk::numberedFileName(wanted, 2),
                                             grelk::numberedFileName(wanted, 3)}));
  // The names alone would not show an overwrite, so the number inside each file is matched with
  // the round that wrote it.
  for (int i = 0; i < 3; ++i) {
    std::ifstream in(names[i]);
    std::string word, number;
    in >> word >> number;
    EXPECT_EQ(number, std::to_string(i)) << names[i] << " holds the picture written for it";
  }
}

TEST(ScreenshotName, AnUnwritableFolderIsSaidAndTheTemporaryFileStays) {
  testsupport::TempFolder folder("tarvok_screenshot_missing");
  const std::string temporary = folder / "part";
  { std::ofstream(temporary) << "picture"; }
  std::string why;
  // The folder "gone" does not exist, so no numbered name could work either. The call must give up
  // with a reason instead of trying further numbers, and the picture survives in the temporary
  // file.
  EXPECT_EQ(grelk::moveToFreeName(temporary, folder / "gone/shot.png", why), "");
  EXPECT_NE(why, "");
  EXPECT_TRUE(std::filesystem::exists(temporary));
}

}  // namespace
