// One entity frame of the player on "ProcessingWorker": every component the
// player carries today updated, the player's own update with its death test
// and its view ray, and the ray answered by the real Physics container on
// its "World" worker against a crate in front of the eye, so the aim state
// is written from the physics thread as in the game. The frame is counted
// from the request until both workers are idle again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/physics/BodyCreation.h"
#include "game/entities/SceneType.h"
#include "game/physics/Physics.h"
#include "game/player/Player.h"

namespace {

using framework::Vector4d;

struct PlayerScene {
  std::shared_ptr<framework::Worker> world = std::make_shared<framework::Worker>("World");
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<grelk::Physics> physics;
  std::shared_ptr<framework::Entity> crate;
  std::shared_ptr<grelk::Player> player;

  PlayerScene() {
    processing = framework::Processing::create();
    processing->init();
    processing->start();
    grelk::Gamestate::get().setProcessing(processing);
    world->start();
    physics = std::make_shared<grelk::Physics>(world, nullptr, processing);
    physics->runInit();

    crate = std::make_shared<framework::Entity>(Vector4d(0.0, 1.0, 2.0, 0.0), processing);
    crate->setSceneType(grelk::WOODEN_STOREHOUSE);
    crate->addComponent(
        createBoxPhysics(Vector4d(0.0, 1.0, 2.0, 0.0), Vector4d(1.0, 1.0, 1.0, 0.0), 0.0, 1, 1));
    processing->addEntity(crate);
    player = std::make_shared<grelk::Player>(Vector4d(0.0, 1.0, -5.0, 0.0), 90.0, processing, std::string());
    processing->addEntity(player);
    frame();
    frame();
    player->sendMessage(framework::messages::CameraDataMessage(
        Vector4d(0.0, 1.0, 0.0, 0.0), Vector4d(0.0, 0.0, 1.0, 0.0), Vector4d(0.0, 1.0, 10.0, 0.0)));
    frame();
  }
  ~PlayerScene() {
    processing->stop();
    world->invokeAndWait([] {});
    player.reset();
    crate.reset();
    world->invokeAndWait([] {});
    physics->runStop();
    physics->runDestroy();
    physics.reset();
    world->stopAndJoin();
    grelk::Gamestate::get().setProcessing(nullptr);
    processing->destroy();
    framework::Processing::releaseCreated();
  }
  PlayerScene(const PlayerScene&) = delete;
  PlayerScene& operator=(const PlayerScene&) = delete;

  void frame() {
    processing->requestFrame();
    processing->getWorker()->invokeAndWait([] {});
    world->invokeAndWait([] {});
  }
};

void BM_PlayerFrame(benchmark::State& state) {
  PlayerScene scene;
  for (auto _ : state) scene.frame();
  state.counters["components"] = static_cast<double>(scene.player->getComponents().size());
  state.counters["aiming"] = scene.player->isAiming() ? 1.0 : 0.0;
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
