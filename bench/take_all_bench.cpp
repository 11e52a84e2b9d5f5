// "Take all" in the explore window: a full 100-slot storehouse (1,000
// items) moved into the player's empty 10-slot inventory, which takes 100.
// Measured: the move itself, under both inventories' locks, and the change
// notices (197) the player's inventory sends for it through the game's
// processing (counter "notices", per move).
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/InventoryWindowMessages.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"

namespace {

struct TakeAllWorld {
  std::shared_ptr<framework::Processing> processing;
  std::atomic<long> notices{0};

  TakeAllWorld() {
    grelk::InventoryFactory::registerItemTypes();
    processing = framework::Processing::create();
    processing->init();
    processing->start();
    grelk::Gamestate::get().setProcessing(processing);
    processing->getDispatcher().connect<grelk::UpdateInventoryWindowCountMessage>(
        [this](const grelk::UpdateInventoryWindowCountMessage&) { ++notices; });
  }
  ~TakeAllWorld() {
    grelk::Gamestate::get().setProcessing(nullptr);
    processing->stop();
    processing->destroy();
    framework::Processing::releaseCreated();
  }
};

using InventoryPtr = std::shared_ptr<grelk::InventoryData>;

// Each run starts from a full storehouse and an empty player's inventory;
// only the take is timed. The take answers how many items it moved.
template <class Take>
void measureTake(benchmark::State& state, Take take) {
  TakeAllWorld world;
  long moved = 0;
  long notices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto storehouse = std::make_shared<grelk::InventoryData>(100);
    storehouse->add(1000, grelk::ITEM_STICK);
    auto player = std::make_shared<grelk::InventoryData>(10);
    player->setNotify(true);
    const long before = world.notices.load();
    state.ResumeTiming();

    moved += take(storehouse, player);

    state.PauseTiming();
    notices += world.notices.load() - before;
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["moved"] = static_cast<double>(moved) / runs;
  state.counters["notices"] = static_cast<double>(notices) / runs;
}

void BM_TakeAllOfAFullStorehouse(benchmark::State& state) {
  measureTake(state, [](const InventoryPtr& storehouse, const InventoryPtr& player) {
    return static_cast<long>(storehouse->moveAllTo(*player));
  });
}
BENCHMARK(BM_TakeAllOfAFullStorehouse)->Unit(benchmark::kMicrosecond);

// For comparison: the same take, one item at a time through the public
// add and remove, each addition announced on its own.
void BM_TakeAllItemByItem(benchmark::State& state) {
  measureTake(state, [](const InventoryPtr& storehouse, const InventoryPtr& player) {
    long moved = 0;
    for (std::int64_t index = 0; index < 100; ++index) {
      while (storehouse->isSlotFilled(index) && player->hasRoomFor(grelk::ITEM_STICK)) {
        if (player->add(1, grelk::ITEM_STICK) == 0) break;
        storehouse->removeFromSlot(1, index);
        ++moved;
      }
    }
    return moved;
  });
}
BENCHMARK(BM_TakeAllItemByItem)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
