// One Processing frame of 400 buddies going about their activities on flat
// ground (a quarter each following the player, seeking an item, carrying
// one to a storehouse tower, wandering), against a plain loop of the same
// virtual updates on the same objects. Target: at most 3 times the loop
// (the "ratio" counter).
//
// No physics world runs: bodies stay where they were made, so followers
// keep hopping, seekers and carriers keep walking (their paced journeys go
// to the walking component every 200 ms) and nobody arrives. The island
// question is answered at once with one island, so every seek has its target.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/FrameAgainstLoop.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/components/Pickable.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/creatures/buddy/BehaviourBuddyComponent.h"
#include "game/creatures/buddy/Buddy.h"
#include "game/entities/SceneType.h"
#include "game/items/CreatureQuarry.h"
#include "game/world/Island.h"

namespace {

using framework::Vector4d;
namespace m = framework::messages;

constexpr int kBuddies = 400;

struct Buddies {
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<framework::Entity> player;
  std::shared_ptr<framework::Entity> tower;
  std::shared_ptr<framework::Entity> sought;
  std::shared_ptr<grelk::Island> island;
  std::vector<std::shared_ptr<framework::Entity>> buddies;
  std::vector<std::shared_ptr<framework::Entity>> carried;
  grelk::CreatureQuarry quarryBefore;
  boost::signals2::scoped_connection islandAnswers;

  Buddies() {
    processing = framework::Processing::create();
    processing->init();
    processing->start();
    island = std::make_shared<grelk::Island>(Vector4d(), 10, nullptr, false);
    islandAnswers = processing->getDispatcher().connect<grelk::GetIslandAtPositionMessageTwo>(
        [weak = std::weak_ptr<grelk::Island>(island)](const grelk::GetIslandAtPositionMessageTwo& question) {
          if (const auto one = weak.lock()) question.getReply()({one, one});
        });
    player = add(std::make_shared<framework::Entity>(Vector4d(0, 0, 0, 0), processing));
    quarryBefore = grelk::setCreatureQuarry([weak = std::weak_ptr<framework::Entity>(player)] { return weak.lock(); });
    tower = add(thing(Vector4d(0, 0, 1, 0), grelk::WOODEN_STOREHOUSE));
    sought = add(thing(Vector4d(1, 0, 0, 0), grelk::STONE));
    // Three quarters take up an activity; the last quarter, added after the
    // item's announcement, keeps wandering.
    const int busy = kBuddies * 3 / 4;
    for (int i = 0; i < busy; ++i) buddies.push_back(add(grelk::spawnBuddy(placeOf(i))));
    for (int i = 1; i < busy; i += 3) carried.push_back(add(thing(placeOf(i), grelk::STONE)));
    settle();
    onWorker([&] {
      for (int i = 0; i < busy; ++i) {
        if (i % 3 == 0) buddies[i]->sendMessage(m::CallBuddyMessage());
        if (i % 3 == 1) buddies[i]->sendMessage(m::CollisionMessage(carried[i / 3]));
      }
    });
    settle();
    onWorker([&] {
      processing->send(m::StorehouseMessage(tower));
      processing->send(m::ItemAvailableMessage(sought));
    });
    settle();
    for (int i = busy; i < kBuddies; ++i) buddies.push_back(add(grelk::spawnBuddy(placeOf(i))));
    settle();
    check();
  }
  ~Buddies() {
    processing->stop();
    grelk::setCreatureQuarry(quarryBefore);
    islandAnswers.disconnect();
    buddies.clear();
    carried.clear();
    player.reset();
    tower.reset();
    sought.reset();
    processing->destroy();
    framework::Processing::releaseCreated();
  }
  Buddies(const Buddies&) = delete;
  Buddies& operator=(const Buddies&) = delete;

  // 20 by 20 a unit apart around the player: all within the detection's
  // 20, the tower's 20 and the seek's reach.
  static Vector4d placeOf(int i) { return Vector4d(i % 20 - 10, 0.0, i / 20 - 10, 0.0); }
  std::shared_ptr<framework::Entity> thing(const Vector4d& at, unsigned sceneType) {
    auto entity = std::make_shared<framework::Entity>(at, processing);
    entity->setSceneType(sceneType);
    entity->addComponent(std::make_shared<framework::component::Pickable>(entity));
    return entity;
  }
  std::shared_ptr<framework::Entity> add(const std::shared_ptr<framework::Entity>& entity) {
    processing->addEntity(entity);
    return entity;
  }
  void onWorker(const std::function<void()>& call) { processing->getWorker()->invokeAndWait(call); }
  void settle() {
    for (int i = 0; i < 3; ++i) bench_support::runFrame(*processing);
  }
  // Every activity is represented as planned, or the figure means nothing.
  void check() {
    int following = 0, seeking = 0, carrying = 0, wandering = 0;
    onWorker([&] {
      for (const auto& buddy : buddies) {
        const auto behaviour = buddy->getComponent<grelk::BehaviourBuddyComponent>();
        if (!behaviour) throw std::runtime_error("a buddy without its behaviour");
        following += behaviour->isFollowing();
        seeking += behaviour->isSeeking();
        carrying += behaviour->isCarrying();
        wandering += behaviour->isWandering();
      }
    });
    if (following != 100 || seeking != 100 || carrying != 100 || wandering != 100)
      throw std::runtime_error("the buddies did not take up their activities: " + std::to_string(following) + " " +
                               std::to_string(seeking) + " " + std::to_string(carrying) + " " +
                               std::to_string(wandering));
  }
};

void BM_BuddyFrameAgainstPlainLoop(benchmark::State& state) {
  Buddies world;
  const bench_support::PlainUpdates loop(world.buddies);
  bench_support::timeFrameAgainstPlainLoop(state, *world.processing, loop, 3.0);
  state.counters["buddies"] = static_cast<double>(world.buddies.size());
}
BENCHMARK(BM_BuddyFrameAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
