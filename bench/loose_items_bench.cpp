// One Processing frame of 2,000 loose sticks lying about a world, against a
// plain loop of the same virtual updates on the same objects on the same
// thread ("ProcessingWorker", so both walk the objects from the same core's
// caches). Target: the frame costs at most 3 times the loop
// (BM_LooseItemsFrameAgainstPlainLoop reports the ratio).
//
// Each stick is the game's own, made by the item registry: its node, its box
// body in the real physics world, its pickable part and its reminder, plus an
// old-age part added here, the limited life that foods carry. The reminders
// and old ages do their real work: they read the program clock every frame;
// their lives are long, so nobody grows old or leaves during a run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "bench/FrameAgainstLoop.h"
#include "bench/PhysicsBenchScene.h"
#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/PhysicsComponent.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/components/OldAgeComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "game/app/GameContent.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTypes.h"
#include "game/items/ReminderComponent.h"

namespace loose_items_bench {

using framework::Vector4d;

constexpr int kItems = 2000;
constexpr double kStickMass = 10.0;
// Far beyond any run, so every frame walks all of them.
constexpr std::int32_t kOldAge = 3600;
constexpr std::int32_t kLifetime = 7200;

struct LooseItems : physics_bench::PhysicsBenchScene {
  std::vector<std::shared_ptr<framework::Entity>> items;

  LooseItems() {
    content.emplace();
    // The item creators hand new items the game state's processing.
    grelk::Gamestate::get().setProcessing(processing);
    for (int i = 0; i < kItems; ++i) {
      const Vector4d at((i % 50) * 2.0, 10.0, (i / 50) * 2.0, 0.0);
      auto item = grelk::InventoryFactory::createEntity(grelk::ITEM_STICK, kStickMass, at);
      if (!item) throw std::runtime_error("the registry made no stick");
      item->addComponent(std::make_shared<framework::component::OldAgeComponent>(item, kOldAge, kLifetime));
      processing->addEntity(item);
      items.push_back(item);
    }
    settle();
    frame();
    for (const auto& item : items) checkParts(*item);
  }
  ~LooseItems() {
    items.clear();
    grelk::Gamestate::get().setProcessing(nullptr);
    content.reset();
  }
  LooseItems(const LooseItems&) = delete;
  LooseItems& operator=(const LooseItems&) = delete;

  // A stick that came up without the parts this measures would make the
  // figure meaningless.
  static void checkParts(const framework::Entity& item) {
    using Reminder = grelk::ReminderComponent<framework::messages::ItemAvailableMessage>;
    if (!item.getComponent<Reminder>() || !item.getComponent<framework::component::OldAgeComponent>() ||
        !item.getComponent<framework::component::PhysicsComponent>())
      throw std::runtime_error("a stick lacks its reminder, old age or body");
  }

  void frame() {
    processing->requestFrame();
    processing->getWorker()->invokeAndWait([] {});
  }
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
};

void BM_LooseItemsFrameAgainstPlainLoop(benchmark::State& state) {
  LooseItems world;
  const bench_support::PlainUpdates loop(world.items);
  bench_support::timeFrameAgainstPlainLoop(state, *world.processing, loop, 3.0);
  state.counters["items"] = static_cast<double>(world.items.size());
}
BENCHMARK(BM_LooseItemsFrameAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace loose_items_bench

BENCHMARK_MAIN();
