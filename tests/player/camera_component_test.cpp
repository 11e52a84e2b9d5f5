// The player's camera in a scene on the null driver: look and move reports
// place the engine camera and tell the player where sight starts, F5 flips
// first and third person, and the engine camera changes only on the render
// thread, whichever thread sent the report.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/rendering/IrrNode.h"
#include "game/player/CameraComponent.h"
#include "tests/player/PlayerSceneFixture.h"

namespace camera_component_test {

using framework::Vector4d;
using framework::messages::CameraDataMessage;
using framework::messages::LookAnglesMessage;
using framework::messages::PositionMessage;
using framework::messages::ToggleThirdPersonMessage;

class CameraInScene : public tarvok_test::PlayerSceneFixture {
 protected:
  void SetUp() override {
    PlayerSceneFixture::SetUp();
    camera = std::make_shared<grelk::CameraComponent>(player);
    player->addComponent(camera);
    told.listen(*player);
    addAndStart(player, 1);
    node = std::dynamic_pointer_cast<framework::irrlicht::IrrCameraNode>(camera->getCameraNode());
    ASSERT_NE(node, nullptr);
  }

  struct EngineCamera {
    irr::core::vector3df position, target, up;
    float nearValue = 0, farValue = 0;
  };
  // Read on the render thread, after everything queued there before.
  EngineCamera engineCamera() {
    EngineCamera seen;
    onRenderThread([&] {
      irr::scene::ICameraSceneNode* engine = node->getCamera();
      ASSERT_NE(engine, nullptr);
      seen = {engine->getPosition(), engine->getTarget(), engine->getUpVector(), engine->getNearValue(),
              engine->getFarValue()};
    });
    return seen;
  }
  void moveTo(const Vector4d& position) { player->sendMessage(PositionMessage(position)); }

  std::shared_ptr<grelk::CameraComponent> camera;
  std::shared_ptr<framework::irrlicht::IrrCameraNode> node;
  tarvok_test::Received<CameraDataMessage> told;
};

void expectAt(const Vector4d& expected, const irr::core::vector3df& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.X, 1e-5) << what;
  EXPECT_NEAR(expected.y, actual.Y, 1e-5) << what;
  EXPECT_NEAR(expected.z, actual.Z, 1e-5) << what;
}

void expectNear(const Vector4d& expected, const Vector4d& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-12) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-12) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-12) << what;
  EXPECT_NEAR(expected.w, actual.w, 1e-12) << what;
}

TEST_F(CameraInScene, IsSetUpAsTheGamesCamera) {
  const EngineCamera seen = engineCamera();
  EXPECT_FLOAT_EQ(0.001f, seen.nearValue);
  EXPECT_FLOAT_EQ(1000.0f, seen.farValue);
  expectAt(Vector4d(0, 1, 0, 0), seen.up, "up");
  EXPECT_FALSE(camera->isThirdPerson()) << "every game starts in first person";
  expectNear(Vector4d(50, 0, 0, 0), camera->getView(), "view before any look");
  bool active = false;
  onRenderThread([&] { active = device->getSceneManager()->getActiveCamera() == node->getCamera(); });
  EXPECT_TRUE(active);
}

TEST_F(CameraInScene, ReportsPlaceTheEngineCameraAndTellThePlayer) {
  struct Case {
    const char* name;
    int f5Presses;
    bool look;  // a look report (angles) or a move report to the position
    Vector4d angles;
    bool thirdPerson;
    Vector4d camera, target, eye, view, toldTarget;
  };
  const Vector4d at(10, 2, 3, 0);
  const Case cases[] = {
      {"look, first person", 0, true, {0, 0, 0, 0}, false,
       {10, 2.5, 3, 0}, {10, 2.5, 4, 0}, {10, 2.5, 3, 0}, {0, 0, 1, 0}, {10, 2.5, 4, 0}},
      {"F5, look: third person", 1, true, {0, 0, 0, 0}, true,
       {10, 2.5, -2, 0}, {10, 2.5, 4, 0}, {10, 2.5, 3, 0}, {0, 0, 1, 0}, {10, 2.5, 4, 0}},
      {"move, third person", 0, false, {}, true,
       {10, 2.5, -2, 0}, {10, 2.5, -1, 0}, {10, 2.5, -2, 0}, {0, 0, 1, 0}, {10, 2.5, -1, 0}},
      {"F5 again, move: first person", 1, false, {}, false,
       {10, 2.5, 3, 0}, {10, 2.5, 4, 0}, {10, 2.5, 3, 0}, {0, 0, 1, 0}, {10, 2.5, 4, 0}},
      {"F5 twice, look right: still first person", 2, true, {0, 90, 0, 0}, false,
       {10, 2.5, 3, 0}, {11, 2.5, 3, 0}, {10, 2.5, 3, 0}, {1, 0, 6.123233995736766e-17, 0}, {11, 2.5, 3, 0}},
  };
  moveTo(at);
  ASSERT_TRUE(testsupport::waitFor([&] { return player->getPosition() == at; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.f5Presses; ++i) player->sendMessage(ToggleThirdPersonMessage(0, 0, 0));
    ASSERT_EQ(c.thirdPerson, camera->isThirdPerson());
    const std::size_t before = told.count();
    if (c.look) {
      player->sendMessage(LookAnglesMessage(c.angles));
    } else {
      moveTo(at);
    }
    const EngineCamera seen = engineCamera();
    expectAt(c.camera, seen.position, "engine camera");
    expectAt(c.target, seen.target, "engine target");
    ASSERT_EQ(before + 1, told.count()) << "one camera data message per report";
    const CameraDataMessage data = told.all().back();
    expectNear(c.eye, data.getEye(), "eye told");
    expectNear(c.view, data.getView(), "view told");
    expectNear(c.toldTarget, data.getTarget(), "target told");
    expectNear(c.view, camera->getView(), "view kept");
    expectNear(c.target, camera->getTarget(), "target kept");
  }
}

TEST_F(CameraInScene, F5AloneMovesNothing) {
  player->sendMessage(LookAnglesMessage(Vector4d(0, 0, 0, 0)));
  const EngineCamera before = engineCamera();
  const std::size_t toldBefore = told.count();
  player->sendMessage(ToggleThirdPersonMessage(0, 0, 0));
  EXPECT_TRUE(camera->isThirdPerson());
  const EngineCamera after = engineCamera();
  EXPECT_EQ(before.position, after.position);
  EXPECT_EQ(before.target, after.target);
  EXPECT_EQ(toldBefore, told.count());
}

// The render thread is held while a report comes from this thread: a camera
// changed on the sender's thread would already stand at the new place (and
// ThreadSanitizer would see the write race the scene's reads).
TEST_F(CameraInScene, TheEngineCameraChangesOnlyOnTheRenderThread) {
  player->sendMessage(LookAnglesMessage(Vector4d(0, 0, 0, 0)));
  const EngineCamera before = engineCamera();

  std::mutex lock;
  std::condition_variable changed;
  bool holding = false, release = false;
  renderWorker->post([&] {
    std::unique_lock<std::mutex> hold(lock);
    holding = true;
    changed.notify_all();
    changed.wait(hold, [&] { return release; });
  });
  {
    std::unique_lock<std::mutex> wait(lock);
    changed.wait(wait, [&] { return holding; });
  }
  player->sendMessage(LookAnglesMessage(Vector4d(0, 90, 0, 0)));
  EXPECT_EQ(before.target, node->getCamera()->getTarget()) << "changed off the render thread";
  {
    std::lock_guard<std::mutex> g(lock);
    release = true;
  }
  changed.notify_all();
  const EngineCamera after = engineCamera();
  expectAt(Vector4d(1, 0.5, 0, 0), after.target, "target once the render thread ran");
}

// Look reports (render thread, mouse) and move reports (physics thread)
// arrive together: the kept view and target and the engine camera never
// part ways, and the sanitizer run sees no race on them.
TEST_F(CameraInScene, LookAndMoveReportsFromTwoThreadsLeaveOneConsistentCamera) {
  std::thread physics([&] {
    for (int i = 0; i < 200; ++i) player->sendMessage(PositionMessage(Vector4d(i, 0, 0, 0)));
  });
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(renderWorker->invokeAndWait([&] { player->sendMessage(LookAnglesMessage(Vector4d(0, i, 0, 0))); }));
  }
  physics.join();
  player->sendMessage(PositionMessage(Vector4d(7, 0, 0, 0)));
  const Vector4d view = camera->getView();
  expectNear(Vector4d(0, 199, 0, 0).rotateByEulerDegrees(Vector4d(0, 0, 1, 0)), view, "the last look's view");
  const EngineCamera seen = engineCamera();
  expectAt(Vector4d(7, 0.5, 0, 0), seen.position, "engine camera at the last move");
  expectAt(Vector4d(7, 0.5, 0, 0) + view, seen.target, "engine target along the kept view");
  expectNear(Vector4d(7, 0.5, 0, 0) + view, camera->getTarget(), "target kept");
}

TEST_F(CameraInScene, LeavingTheWorldTakesTheCameraOutOfTheScene) {
  irr::scene::ISceneNode* engine = node->getCamera();
  // Compared by address only: once out of the scene the node may be gone.
  auto inScene = [&] {
    bool found = false;
    onRenderThread([&] {
      for (irr::scene::ISceneNode* child : device->getSceneManager()->getRootSceneNode()->getChildren())
        found = found || child == engine;
    });
    return found;
  };
  ASSERT_TRUE(inScene());
  processing->removeEntity(player);
  ASSERT_TRUE(testsupport::waitFor([&] { return camera->getCameraNode() == nullptr && !inScene(); }));
  EXPECT_EQ(node->getSceneNode(), nullptr);
  // A late report finds no camera: nothing is queued, nothing breaks.
  camera->onLook(LookAnglesMessage(Vector4d(0, 0, 0, 0)));
  onRenderThread();
}

}  // namespace camera_component_test
