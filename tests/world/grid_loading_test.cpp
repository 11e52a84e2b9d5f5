// Loading, dropping and the answers of the chunk helper, on a running grid
// with a started Processing and no engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include "framework/messages/Message.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/world/ChunkJobs.h"
#include "game/saving/EntityRecord.h"
#include "game/world/GridEntityRecords.h"
#include "tests/world/GridTestSupport.h"
#include "tests/world/LogCapture.h"
#include "tests/world/RecordTestSupport.h"
#include "tests/support/WorkerGate.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
using grelk::GridChunkHelper;
using grelk::LoadingExtent;
using worldtest::GridFixture;

// Drives a grid, its chunk helper and a Processing through loading, level of detail, queries and
// unloading. Requests enter through the helper, through grid calls or as messages sent to the
// processing, and the helper works them off on its own worker. The tests therefore wait with
// finishLoading, waitForQueuedJobs or drainProcessing before they look at results. Several tests
// block one of the workers with a promise or a gate to fix the order of events, and must release
// it before they wait for that worker again. The fixture records the chunks made, the islands told
// of a drop and the entities saved.
const ChunkIndex kHome(4, 0, 0, 0);

// A chunk spans 8 units on each axis, so its cells run from 0 to 7 and their middle is 3.5. Chunk
// (4, 0, 0) gives (35.5, 3.5, 3.5).
Vector4d centreOf(const ChunkIndex& index) {
  return Vector4d(index.x * 8.0 + 3.5, index.y * 8.0 + 3.5, index.z * 8.0 + 3.5, 0.0);
}

// Drops the order and any duplicates, so a test that cares about repeats has to compare sizes as
// well.
std::set<ChunkIndex> asSet(const std::vector<ChunkIndex>& list) { return {list.begin(), list.end()}; }

// The predicate reports every chunk as absent, so the result is the complete region in loading
// order, whatever the grid has loaded already.
std::vector<ChunkIndex> regionAround(const ChunkIndex& s, const LoadingExtent& extent) {
  return grelk::missingChunksAround(s, extent, [](const ChunkIndex&) { return false; });
}

using LoadingTest = GridFixture;

TEST_F(LoadingTest, PendingIndicesBecomeChunkEntitiesNearestFirst) {
  initGrid({2, 2, 2});
  const auto expected = regionAround(kHome, {2, 2, 2});
  helper->setLoadingExtent(kHome);
  helper->queueMissingChunks(kHome);
  ASSERT_EQ(helper->getPendingIndices(), expected);

  // The pass is posted with a size of one, yet the whole list is expected once finishLoading
  // returns: one pass has to lead to the next until nothing is pending.
  helper->postLoadingPass(centreOf(kHome), 1, true);
  finishLoading();
  EXPECT_EQ(created(), expected) << "created front first, each once";
  const std::set<ChunkIndex> ordered = asSet(expected);
  // created() keeps the order of making, while the loaded indices come in key order, so the
  // expected list goes through a set first.
  EXPECT_EQ(helper->getLoadedIndices(), std::vector<ChunkIndex>(ordered.begin(), ordered.end()))
      << "the map is ordered by x, then y, then z";

  for (const auto& index : expected) {
    const auto chunk = chunkAt(index);
    ASSERT_TRUE(chunk) << index;
    EXPECT_TRUE(inProcessing(chunk)) << "added to the world: " << index;
    EXPECT_EQ(chunk->getStage(), framework::LifecycleHooks::Started);
    EXPECT_TRUE(chunk->isChunkReady()) << "generated while added: " << index;
    // The island's surface lies in the y = 0 layer: those chunks are meshed
    // in their add-callback and hand their full-detail node to the island.
    if (index.y == 0) {
      EXPECT_TRUE(chunk->isMeshed()) << index;
      EXPECT_TRUE(chunk->getLodNodes()[0]) << index;
      EXPECT_TRUE(chunk->getPhysicsComponent()) << index;
    }
  }
}

TEST_F(LoadingTest, LoadFirstPutsTheRequestInFrontAndNeverQueuesAnIndexTwice) {
  initGrid({1, 0, 1});
  // While paused, the requests stay in the pending list, where their order can be read without a
  // pass taking them away.
  grelk::Gamestate::get().setPaused(true);
  // Extent (1, 0, 1): x and y only the segment's own, z one either side.
  helper->queueMissingChunks(kHome);
  const ChunkIndex a = kHome, b(4, 0, -1, 0), c(4, 0, 1, 0), d(6, 0, 0, 0);
  ASSERT_EQ(helper->getPendingIndices(), (std::vector<ChunkIndex>{a, b, c}));

  // The expected orders fit one rule: take the index out if it is there, append it, then swap it
  // with the front. For d, {a, b, c} becomes {a, b, c, d} and then {d, b, c, a}. For b, {d, c, a,
  // b} becomes {b, c, a, d}. The rest therefore does not keep its order.
  helper->loadChunkFirst(d);
  EXPECT_EQ(helper->getPendingIndices(), (std::vector<ChunkIndex>{d, b, c, a}));
  helper->loadChunkFirst(b);
  EXPECT_EQ(helper->getPendingIndices(), (std::vector<ChunkIndex>{b, c, a, d})) << "moved to the front, not added";
  // Waiting for the queue here shows that the pass did run and declined to make chunks, not that
  // it had yet to start.
  helper->postLoadingPass(centreOf(kHome), 1, true);
  ASSERT_TRUE(helper->waitForQueuedJobs());
  EXPECT_TRUE(created().empty()) << "no chunk is made while the game is paused";

  grelk::Gamestate::get().setPaused(false);
  helper->postLoadingPass(centreOf(kHome), 1, true);
  finishLoading();
  EXPECT_EQ(created(), (std::vector<ChunkIndex>{b, c, a, d}));

  helper->loadChunkFirst(a);
  finishLoading();
  EXPECT_EQ(created().size(), 4u) << "a loaded index is not made again";
  // Chunk entities have scene type 1, so this count would show a second entity for an index even
  // if the helper's map held just one.
  EXPECT_EQ(processing->countEntitiesOfType(1), 4) << "one chunk entity per index";
}

TEST_F(LoadingTest, ChunksMadeWhenThePauseBeginsWaitInFrontForTheNextPass) {
  initGrid({1, 0, 0});
  const ChunkIndex first(3, 0, 0, 0), second(5, 0, 0, 0);
  grelk::Gamestate::get().setPaused(true);
  // Requested in reverse, because the later request goes to the front.
  helper->loadChunkFirst(second);
  helper->loadChunkFirst(first);  // pending: first, second
  ASSERT_EQ(helper->getPendingIndices(), (std::vector<ChunkIndex>{first, second}));
  {
    // The hook is called while the helper's worker makes chunks, so it is set under the mutex that
    // guards the record.
    std::lock_guard<std::mutex> lock(createdOrder->mutex);
    createdOrder->hook = [](const ChunkIndex&) { grelk::Gamestate::get().setPaused(true); };
  }
  // A pass of two that is paused between making and adding its chunks.
  grelk::Gamestate::get().setPaused(false);
  // With a pass of two, both chunks are made although the hook pauses the game at the first one.
  // The pause then takes effect before either is added, and both indices go back to the front in
  // their old order.
  helper->postLoadingPass(centreOf(kHome), 2, true);
  ASSERT_TRUE(helper->waitForQueuedJobs());
  EXPECT_EQ(created(), (std::vector<ChunkIndex>{first, second}));
  EXPECT_TRUE(helper->getLoadedIndices().empty()) << "chunks that were not added do not stay in the map";
  EXPECT_EQ(helper->getPendingIndices(), (std::vector<ChunkIndex>{first, second}));
  EXPECT_EQ(processing->countEntitiesOfType(1), 0);

  {
    // With the hook still in place, the retry would pause the game again and the chunks would
    // never be added.
    std::lock_guard<std::mutex> lock(createdOrder->mutex);
    createdOrder->hook = nullptr;
  }
  grelk::Gamestate::get().setPaused(false);
  helper->postLoadingPass(centreOf(kHome), 1, true);
  finishLoading();
  EXPECT_EQ(helper->getLoadedIndices(), (std::vector<ChunkIndex>{first, second}));
  EXPECT_EQ(processing->countEntitiesOfType(1), 2);
  EXPECT_TRUE(chunkAt(first)->isChunkReady());
}

TEST_F(LoadingTest, ExtentFollowsThePlayersColumnAndIsPublished) {
  initGrid();
  // Clears the fixed extent, so that setLoadingExtent works it out from the column again.
  helper->overrideLoadingExtent(std::nullopt);
  struct Case {
    std::int32_t column;
    LoadingExtent extent;
  };
  // Only x changes with the column; y and z stay at 4 and 12. The published range is the extent
  // times the chunk size of 8: column 10 gives (14, 4, 12) and so (112, 32, 96).
  for (const Case& c : {Case{3, {4, 4, 12}}, Case{10, {14, 4, 12}}, Case{40, {16, 4, 12}}, Case{100, {22, 4, 12}}}) {
    helper->setLoadingExtent(ChunkIndex(c.column, 0, 0, 0));
    EXPECT_TRUE(helper->getLoadingExtent() == c.extent) << c.column;
    EXPECT_EQ(grelk::Gamestate::get().getViewRange(), Vector4d(c.extent.x, c.extent.y, c.extent.z, 0) * 8.0)
        << "in world units: " << c.column;
  }
}

TEST_F(LoadingTest, PlayerMovementLoadsAroundTheNewSegmentAndDropsFarChunks) {
  initGrid({2, 2, 2});
  worldtest::LogCapture log;
  grid->updatePlayerPosition(centreOf(kHome));
  finishLoading();
  EXPECT_TRUE(log.contains("[debug] Player segment: [4,0,0]"));
  const auto home = asSet(regionAround(kHome, {2, 2, 2}));
  EXPECT_EQ(asSet(helper->getLoadedIndices()), home);
  EXPECT_EQ(created().front(), kHome) << "the player's own chunk comes first";

  // Moving inside the chunk changes nothing and says nothing.
  const auto linesBefore = log.lines().size();
  // The move ends at (37.5, 2.5, 6.5), still inside the chunk that spans 32 to 40 in x and 0 to 8
  // in y and z.
  grid->updatePlayerPosition(centreOf(kHome) + Vector4d(2.0, -1.0, 3.0, 0));
  finishLoading();
  EXPECT_EQ(log.lines().size(), linesBefore);
  EXPECT_EQ(created().size(), home.size());

  const ChunkIndex next(7, 0, 1, 0);
  grid->updatePlayerPosition(centreOf(next));
  finishLoading();
  EXPECT_EQ(grid->getPlayerSegment(), next);

  std::set<ChunkIndex> dropped, expected;
  for (const auto& index : home) {
    // Dropping and loading are separate tests: a home chunk stays as long as it is not beyond the
    // extent of the new segment, even if a fresh region around that segment would not list it. The
    // expected set is these survivors joined with the new region.
    if (grelk::isBeyondExtent(index, next, {2, 2, 2})) {
      dropped.insert(index);
    } else {
      expected.insert(index);
    }
  }
  for (const auto& index : regionAround(next, {2, 2, 2})) expected.insert(index);
  // Guards the comparisons below, which would prove nothing about dropping if the two regions left
  // no chunk behind.
  ASSERT_FALSE(dropped.empty());
  EXPECT_EQ(asSet(helper->getLoadedIndices()), expected);
  EXPECT_EQ(asSet(islands->droppedIndices()), dropped) << "each dropped chunk told its island";
  // The sets being equal shows that the right islands were told; the equal count shows that none
  // was told twice.
  EXPECT_EQ(islands->droppedIndices().size(), dropped.size());
  // The chunk entities leave on the processing's side, so its queue has to run before they are
  // counted.
  drainProcessing();
  EXPECT_EQ(processing->countEntitiesOfType(1), static_cast<int>(expected.size()))
      << "dropped chunks left the world";
}

// A helper that is behind the player (its drops wait for the processing's
// answers) finds the player's last moves queued one after the other: only
// the latest segment counts. Replayed in turn, the pass for a place the
// player had left dropped the chunks where it stood again, and its body
// waited out of the simulation for them while they were dropped and loaded
// once for every place it had passed through.
TEST_F(LoadingTest, SegmentChangesQueuedBehindABusyHelperFollowOnlyTheLatest) {
  initGrid({2, 2, 2});
  grid->updatePlayerPosition(centreOf(kHome));
  finishLoading();
  const auto home = asSet(regionAround(kHome, {2, 2, 2}));
  ASSERT_EQ(asSet(helper->getLoadedIndices()), home);
  const auto madeAtHome = created().size();

  // Away and straight back while the helper is busy: both moves wait in
  // its queue.
  const ChunkIndex away(12, 0, 0, 0);
  {
    // The gate keeps the helper's worker occupied until the end of this scope. Both moves are thus
    // queued before the helper can act on the first of them.
    testsupport::WorkerGate busy(*helper->getWorker());
    grid->updatePlayerPosition(centreOf(away));
    grid->updatePlayerPosition(centreOf(kHome));
  }
  finishLoading();
  EXPECT_EQ(grid->getPlayerSegment(), kHome);
  EXPECT_EQ(asSet(helper->getLoadedIndices()), home) << "the chunks around the player stay loaded";
  for (const auto& index : islands->droppedIndices()) {
    EXPECT_EQ(home.count(index), 0u) << "a chunk around the player was dropped: " << index;
  }
  const std::vector<ChunkIndex> all = created();
  // Looks only at chunks made after the first load, since created() goes on growing through the
  // whole test.
  for (auto made = all.begin() + static_cast<std::ptrdiff_t>(madeAtHome); made != all.end(); ++made) {
    EXPECT_EQ(home.count(*made), 0u) << "a chunk around the player was made again: " << *made;
  }
  EXPECT_LE(all.size() - madeAtHome, 1u) << "only the chunk the player asked for first was made away";
}

TEST_F(LoadingTest, FirstUpdateAndPlayerCreatedAlwaysCountAsSegmentChanges) {
  initGrid({1, 0, 0});
  // The starting segment lies far from any position used here, so even a first update at the
  // origin counts as a change.
  EXPECT_EQ(grid->getPlayerSegment(), ChunkIndex(-999, -999, 999, 0));
  worldtest::LogCapture log;
  grid->updatePlayerPosition(Vector4d(0, 0, 0, 0));
  finishLoading();
  EXPECT_TRUE(log.contains("Player segment: [0,0,0]"));

  // The player appears where the last update already was: the stored x is
  // lowered first, so the full update runs again.
  auto player = std::make_shared<framework::Entity>(Vector4d(1, 1, 1, 0), processing);
  grelk::Gamestate::get().setPlayer(player);
  const auto before = log.lines().size();
  // The segment is already (0, 0, 0) and the player at (1, 1, 1) stands in that same chunk. A
  // plain comparison would see no change, so new log lines show that the update ran all the same.
  processing->send(grelk::PlayerCreatedMessage(player));
  finishLoading();
  EXPECT_GT(log.lines().size(), before);
  EXPECT_EQ(grid->getPlayerSegment(), ChunkIndex(0, 0, 0, 0));
}

TEST_F(LoadingTest, WithTheSkipFlagThePlayerCreatedNoticeOnlyStoresTheSegment) {
  grid.reset();
  // The grid has to be built anew, because the skip flag is given when it is made.
  makeGrid(true);
  initGrid({1, 0, 0});
  auto player = std::make_shared<framework::Entity>(centreOf(kHome), processing);
  grelk::Gamestate::get().setPlayer(player);
  processing->send(grelk::PlayerCreatedMessage(player));
  finishLoading();
  EXPECT_EQ(grid->getPlayerSegment(), ChunkIndex(3, 0, 0, 0)) << "x lowered by one, no update ran";
  EXPECT_TRUE(created().empty());
}

TEST_F(LoadingTest, LevelOfDetailFollowsTheCentreAndReachesNewChunksAsTheyLoad) {
  initGrid();
  std::vector<ChunkIndex> row;
  for (int x = 4; x <= 12; ++x) row.emplace_back(x, 0, 0, 0);
  // Loads x from 4 to 11 and holds back the last chunk, which arrives later, after the layers have
  // been chosen.
  loadChunks(std::vector<ChunkIndex>(row.begin(), row.end() - 1));
  const auto check = [&](const ChunkIndex& centre) {
    for (const auto& index : row) {
      const auto chunk = chunkAt(index);
      // The held-back chunk is in the row but not loaded during the first check, so it is passed
      // over there.
      if (!chunk) continue;
      ASSERT_TRUE(chunk->getLodNodes()[0]) << index;
      // The levels depend on the squared distance in chunks: from centre 4, chunk 8 is 4 away,
      // which gives 16 and the pair (2, 1).
      const auto expected = grelk::levelOfDetailFor(grelk::squaredChunkDistance(index, centre));
      EXPECT_EQ(chunk->getShownLayer(), expected.first) << index << " around " << centre;
      EXPECT_EQ(chunk->getSecondShownLayer(), expected.second) << index << " around " << centre;
    }
  };
  helper->showLayersAround(kHome);
  ASSERT_TRUE(helper->waitForQueuedJobs());
  check(kHome);  // D 0 .. 49: (1, 0), (2, 1) at 16, (2, 0) from 25

  // No new showLayersAround call follows, so the chunk has to pick up its layers from the centre
  // the helper remembers.
  loadChunks({row.back()});  // D 64 from the centre: arrives showing (4, 2)
  ASSERT_TRUE(chunkAt(row.back()));
  check(kHome);

  helper->showLayersAround(ChunkIndex(20, 0, 0, 0));
  ASSERT_TRUE(helper->waitForQueuedJobs());
  check(ChunkIndex(20, 0, 0, 0));  // D 64 .. 256: (4, 2), (4, 8) at 256
}

TEST_F(LoadingTest, ChunkExistsAnswersOnTheHelpersWorker) {
  initGrid();
  loadChunks({kHome});
  struct Case {
    ChunkIndex index;
    bool exists;
  };
  for (const Case& c : {Case{kHome, true}, Case{ChunkIndex(4, 1, 0, 0), false}}) {
    // A promise can be fulfilled only once, so each case gets its own. It carries the answer
    // together with whether the callback ran on the helper's worker.
    std::promise<std::pair<bool, bool>> answer;  // exists, on the worker
    auto worker = helper->getWorker();
    helper->queryChunkExists(c.index, GridChunkHelper::ExistsCallback([&answer, worker](bool exists) {
                               answer.set_value({exists, worker->isCurrentThread()});
                             }));
    auto result = answer.get_future();
    ASSERT_EQ(result.wait_for(testsupport::kPatience), std::future_status::ready);
    const auto [exists, onWorker] = result.get();
    EXPECT_EQ(exists, c.exists) << c.index;
    EXPECT_TRUE(onWorker);
  }
}

TEST_F(LoadingTest, ChunkReadyQuestionIsAnsweredWithTheSameIndex) {
  initGrid();
  loadChunks({kHome});
  std::mutex mutex;
  std::vector<framework::messages::ChunkExistsMessage> answers;
  // The handler stores the answers under a mutex, so it may run on another thread than the test's.
  auto connection = processing->getDispatcher().connect<framework::messages::ChunkExistsMessage>(
      [&](const framework::messages::ChunkExistsMessage& m) {
        std::lock_guard<std::mutex> lock(mutex);
        answers.push_back(m);
      });
  processing->send(framework::messages::DoesChunkExistMessage(kHome));
  processing->send(framework::messages::DoesChunkExistMessage(ChunkIndex(4, -1, 0, 0)));
  // The helper answers from its queue, so both answers are in once that queue is empty. The
  // connection is cut before the list is read.
  ASSERT_TRUE(helper->waitForQueuedJobs());
  connection.disconnect();
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].getIndex(), kHome);
  EXPECT_TRUE(answers[0].getExists());
  EXPECT_EQ(answers[1].getIndex(), ChunkIndex(4, -1, 0, 0));
  EXPECT_FALSE(answers[1].getExists());
  EXPECT_EQ(answers[1].getFlags(), 1u);
}

TEST_F(LoadingTest, IslandAtPositionListsTheIslandsOfLoadedChunksOnly) {
  const ChunkIndex other(5, 0, 0, 0), bare(3, 0, 0, 0);
  auto homeIsland = std::make_shared<worldtest::EntityIsland>(4, processing);
  islands->perChunk[kHome] = homeIsland;
  // A null island here differs from having no entry: the chunk of other is left out of the map and
  // gets a plain island that is no entity.
  islands->perChunk[bare] = nullptr;
  initGrid();
  loadChunks({kHome, other, bare});

  struct Case {
    Vector4d a, b;
    std::vector<std::shared_ptr<framework::Entity>> expected;
  };
  // A loaded chunk without an entity island adds a null entry, while a chunk that is not loaded
  // adds nothing. So (4, 3, 0) with kHome gives one entry, but bare with kHome gives two, in the
  // order of the positions asked for.
  const std::vector<Case> cases = {
      {centreOf(ChunkIndex(4, 3, 0, 0)), centreOf(kHome), {homeIsland}},
      {centreOf(bare), centreOf(kHome), {nullptr, homeIsland}},
      {centreOf(kHome), centreOf(ChunkIndex(9, 9, 9, 0)), {homeIsland}},
      {centreOf(other), centreOf(kHome), {nullptr, homeIsland}},  // a plain island is no entity
  };
  for (const auto& c : cases) {
    std::promise<grelk::GetIslandAtPositionMessageTwo::EntityList> reply;
    processing->send(grelk::GetIslandAtPositionMessageTwo(
        c.a, c.b,
        grelk::GetIslandAtPositionMessageTwo::Reply(
            [&reply](const grelk::GetIslandAtPositionMessageTwo::EntityList& list) { reply.set_value(list); })));
    auto answer = reply.get_future();
    ASSERT_EQ(answer.wait_for(testsupport::kPatience), std::future_status::ready);
    const auto list = answer.get();
    EXPECT_EQ(std::vector<std::shared_ptr<framework::Entity>>(list.begin(), list.end()), c.expected)
        << c.a << " " << c.b;
  }
}

TEST_F(LoadingTest, UnloadSavesAndTakesOutTheEntitiesStandingInTheChunk) {
  initGrid();
  loadChunksWithTheirEntities({kHome});
  const Vector4d inside = centreOf(kHome);
  // All three entities stand inside the same chunk, so only their type and the chunk-owned mark
  // can lead to different treatment.
  auto plain = std::make_shared<framework::Entity>(inside, processing);
  plain->setSceneType(7);
  auto kept = std::make_shared<framework::Entity>(inside + Vector4d(1, 0, 0, 0), processing);
  kept->setSceneType(9);
  kept->setChunkOwned(true);
  auto island = std::make_shared<framework::Entity>(inside + Vector4d(0, 0, 1, 0), processing);
  island->setSceneType(15);
  // The counters are atomic because the messages may be handled on another thread.
  std::atomic<int> bodyOff{0}, nodeOff{0};
  kept->connect<framework::messages::DeactivateBodyMessage>([&](const framework::messages::DeactivateBodyMessage&) { ++bodyOff; });
  kept->connect<framework::messages::DeactivateNodeMessage>([&](const framework::messages::DeactivateNodeMessage&) { ++nodeOff; });
  for (const auto& e : {plain, kept, island}) {
    processing->addEntityWithCallback(e, framework::Processing::AddedCallback(), true);
  }
  ASSERT_TRUE(inProcessing(plain) && inProcessing(kept) && inProcessing(island));
  const auto chunk = chunkAt(kHome);

  ASSERT_TRUE(grid->dropAllChunks());
  drainProcessing();
  EXPECT_TRUE(helper->getLoadedIndices().empty());
  EXPECT_FALSE(inProcessing(chunk));
  EXPECT_FALSE(inProcessing(plain)) << "a plain entity leaves with its chunk";
  EXPECT_TRUE(inProcessing(kept)) << "a kept entity stays, inactive";
  EXPECT_TRUE(kept->isDisabled());
  EXPECT_EQ(bodyOff.load(), 1);
  EXPECT_EQ(nodeOff.load(), 1);
  EXPECT_TRUE(inProcessing(island)) << "islands are not the chunk's to save or remove";
  std::lock_guard<std::mutex> lock(records->mutex);
  // Two were saved, the plain entity and the kept one; the island is left out. Staying in the
  // world does not exempt the kept entity from being saved.
  EXPECT_EQ(records->savedCounts[chunk->getEntityFilePath()], 2);
}

TEST_F(LoadingTest, TheDefaultRecordsWriteTheChunksEntityFile) {
  // Replaces the fixture's counting records with those that write real files, before the grid
  // starts.
  grid->setEntityRecords(grelk::chunkEntityRecordFiles());
  initGrid();
  loadChunksWithTheirEntities({kHome});
  const auto home = chunkAt(kHome);
  auto stone = std::make_shared<framework::Entity>(centreOf(kHome), processing);
  stone->setSceneType(300);
  processing->addEntityWithCallback(stone, framework::Processing::AddedCallback(), true);
  const std::string path = home->getEntityFilePath();
  ASSERT_TRUE(grid->dropAllChunks());

  framework::data::DataMap file(path);
  ASSERT_TRUE(file.load());
  // The default of -1 tells a missing key from a stored count of zero.
  EXPECT_EQ(file.getOr<std::int32_t>("NumEntities", -1), 1);
  EXPECT_EQ(file.getOr<std::uint32_t>("Entity_0/Type", 0), 300u);
}

// A chunk's entity file holding records this build makes no entity of
// (items not built yet, a later build's kinds) keeps them through the
// chunk's load and unload, after the entities standing in it; before, the
// file was removed at the unload.
TEST_F(LoadingTest, RecordsNoMakerHandlesStayInTheChunksEntityFile) {
  grid->setEntityRecords(grelk::chunkEntityRecordFiles());
  initGrid();
  const std::string path = folder->folder() + "/4_0_0.chunk.dm";
  struct Case {
    const char* name;
    bool stoneStanding;
  };
  // Both cases use the same grid and the same path, so each one writes the file afresh and ends
  // with the chunk dropped.
  for (const Case& c : {Case{"no entity standing", false}, Case{"a stone standing", true}}) {
    SCOPED_TRACE(c.name);
    framework::data::DataMap file(path);
    file.clear();
    file.set("NumEntities", std::int32_t{2});
    // This record has no position, so keeping it must not depend on being able to place it in the
    // world.
    file.setKey("Entity_0", "Type", std::uint32_t{4});  // an item
    file.setKey("Entity_0", "InventoryType", std::uint32_t{16});
    file.setKey("Entity_1", "Type", std::uint32_t{9999});
    file.setKey("Entity_1", "Position", framework::Vector3d(centreOf(kHome)));
    ASSERT_TRUE(file.save());
    const framework::data::DataMap original(path);

    worldtest::LogCapture log;
    loadChunksWithTheirEntities({kHome});
    // The path above was put together by hand; if the chunk used another one, the checks below
    // would read a file it never touched.
    ASSERT_EQ(path, chunkAt(kHome)->getEntityFilePath());
    EXPECT_EQ(2u, log.count("[warn ] Skipping entity")) << "each record said";
    std::size_t standing = 0;
    if (c.stoneStanding) {
      auto stone = std::make_shared<framework::Entity>(centreOf(kHome), processing);
      stone->setSceneType(300);
      processing->addEntityWithCallback(stone, framework::Processing::AddedCallback(), true);
      // An add that meets a running frame is queued to its end: the stone
      // must stand in the world before the chunks are written.
      ASSERT_TRUE(testsupport::waitFor([&] { return inProcessing(stone); })) << "the stone never stood in the world";
      standing = 1;
    }
    ASSERT_TRUE(grid->dropAllChunks());

    const framework::data::DataMap written(path);
    // The entities standing in the chunk come first and the two unread records follow, which makes
    // 2 without the stone and 3 with it.
    EXPECT_EQ(static_cast<std::int32_t>(standing + 2), written.getOr<std::int32_t>("NumEntities", -1));
    if (c.stoneStanding) {
      EXPECT_EQ(300u, written.getOr<std::uint32_t>("Entity_0/Type", 0));
    }
    // With the stone at index 0, the old records move up by one, from 0 and 1 to 1 and 2. Their
    // contents must stay the same under the new numbers.
    EXPECT_EQ(recordtest::groupOf(original, "Entity_0"),
              recordtest::groupOf(written, grelk::entityRecordPrefix(static_cast<long long>(standing))));
    EXPECT_EQ(recordtest::groupOf(original, "Entity_1"),
              recordtest::groupOf(written, grelk::entityRecordPrefix(static_cast<long long>(standing) + 1)));
  }
}

TEST_F(LoadingTest, DropAllGivesUpOnAnUnansweredEntityQueryAndKeepsTheEntityFile) {
  initGrid();
  loadChunksWithTheirEntities({kHome});
  // The last drop waits for the answer a query's and an answer's patience.
  helper->setWaitTimeouts(std::chrono::milliseconds(100), testsupport::kPatience, std::chrono::milliseconds(100));
  const auto chunk = chunkAt(kHome);
  // Dig so that the terrain has something to save.
  grid->digCrater(2.0, centreOf(kHome) + Vector4d(0, -0.3, 0, 0));
  ASSERT_TRUE(helper->waitForQueuedJobs());
  const std::string entityFile = chunk->getEntityFilePath();
  const std::vector<unsigned char> stored = {'o', 'l', 'd'};
  // Written after the load, with bytes that are no entity file, so any save by the drop would show
  // as a change.
  worldtest::writeBytes(entityFile, stored);

  // The processing worker is busy (as if waiting on the chunk helper).
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The task holds the processing's worker until the release, so the entity query sent during the
  // drop gets no answer in time.
  processing->getWorker()->post([released] { released.wait(); });
  worldtest::LogCapture log;
  const bool dropped = grid->dropAllChunks();
  // Released before the checks, so the processing can run on whatever they show.
  release.set_value();
  EXPECT_TRUE(dropped) << "one bounded wait for every chunk's answer, then the drop goes on";
  EXPECT_TRUE(log.contains("no answer about its entities"));
  EXPECT_EQ(worldtest::readBytes(entityFile), stored) << "an unanswered query is not an empty chunk";
  EXPECT_TRUE(helper->getLoadedIndices().empty());
}

// The world's last drop is the last chance to save what stands in the
// chunks: a processing busy past the usual answer time (as when it waits on
// this worker for a query) is waited for, and the entities are saved.
TEST_F(LoadingTest, TheLastDropWaitsForABusyProcessingAndSavesItsEntities) {
  initGrid();
  loadChunksWithTheirEntities({kHome});
  // Only the last value is short: the drop must outlast the usual answer time of 100 ms by falling
  // back on the longer patience.
  helper->setWaitTimeouts(testsupport::kPatience, testsupport::kPatience, std::chrono::milliseconds(100));
  auto stone = std::make_shared<framework::Entity>(centreOf(kHome), processing);
  stone->setSceneType(7);
  processing->addEntityWithCallback(stone, framework::Processing::AddedCallback(), true);
  ASSERT_TRUE(inProcessing(stone));
  const auto chunk = chunkAt(kHome);

  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> busy;
  processing->getWorker()->post([released, &busy] {
    busy.set_value();
    released.wait();
  });
  // Waits until the blocking task has really started, so the processing is known to be occupied
  // when the drop begins.
  busy.get_future().wait();
  // The drop blocks its caller, so it runs on another thread while this one stays free to release
  // the processing.
  std::future<bool> dropped = std::async(std::launch::async, [this] { return grid->dropAllChunks(); });
  // Well past the usual answer time; the drop cannot end before the release.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  release.set_value();
  ASSERT_TRUE(dropped.get());
  drainProcessing();
  EXPECT_FALSE(inProcessing(stone)) << "saved, then taken out with its chunk";
  std::lock_guard<std::mutex> lock(records->mutex);
  EXPECT_EQ(records->savedCounts[chunk->getEntityFilePath()], 1);
}

// The chunk's entities come back in the processing's answer; a chunk that
// goes before it came keeps its entity file, and the late answer brings
// nothing into a chunk that is no longer there.
TEST_F(LoadingTest, AChunkDroppedBeforeItsEntitiesCameBackKeepsItsEntityFile) {
  auto stone = std::make_shared<framework::Entity>(centreOf(kHome), processing);
  stone->setSceneType(300);
  // The writer fails the test as soon as it is called, and the loader hands back the stone. The
  // stone is thus known to the loaded records but has not reached the world when the chunk goes.
  grid->setEntityRecords(grelk::ChunkEntityRecords{
      [](const std::string& path, const grelk::ChunkWorld::EntityList&, const grelk::KeptEntityRecords&) {
        ADD_FAILURE() << path << " was written without the entities it holds";
        return false;
      },
      [stone](const std::string&, const std::shared_ptr<framework::Processing>&) {
        grelk::LoadedEntityRecords records;
        records.entities = {stone};
        return records;
      }});
  initGrid();
  helper->setWaitTimeouts(testsupport::kPatience, testsupport::kPatience, std::chrono::milliseconds(100));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // Blocked before the load, so the answer that brings the entities cannot arrive until after the
  // drop.
  processing->getWorker()->post([released] { released.wait(); });
  loadChunks({kHome});  // asks the busy processing, and goes on
  worldtest::LogCapture log;
  EXPECT_TRUE(grid->dropAllChunks());
  release.set_value();
  drainProcessing();
  drainProcessing();  // the answer's own task
  EXPECT_FALSE(inProcessing(stone));
  EXPECT_TRUE(log.contains("goes before its entities came back; its entity file is kept"));
}

TEST_F(LoadingTest, WaitsOnABusyHelperGiveUpWithALogLine) {
  initGrid();
  loadChunks({kHome});
  helper->setWaitTimeouts(std::chrono::milliseconds(100), std::chrono::milliseconds(100),
                          std::chrono::milliseconds(100));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // Holds the helper's worker, so the three calls below can end only by running out of their 100
  // ms.
  helper->getWorker()->post([released] { released.wait(); });

  worldtest::LogCapture log;
  // A recognisable value, so that a write to the out point by a call that gave up would show.
  Vector4d out(5, 5, 5, 0);
  EXPECT_FALSE(grid->dropAllChunks());
  EXPECT_FALSE(grid->findSurface(centreOf(kHome), out));
  EXPECT_FALSE(grid->runOnChunk(centreOf(kHome), out));
  EXPECT_EQ(out, Vector4d(5, 5, 5, 0)) << "no answer leaves the out point alone";
  EXPECT_TRUE(log.contains("[warn ] Gave up waiting for GridChunkHelper after 100 ms: dropping all chunks"));
  EXPECT_TRUE(log.contains("surface search"));
  EXPECT_TRUE(log.contains("top surface query"));

  release.set_value();
  patient();
  ASSERT_TRUE(helper->waitForQueuedJobs());
  // Giving up ends the caller's wait but does not take the job back. It runs after the release,
  // when the caller's own variables may be gone, so it must not refer to them.
  EXPECT_TRUE(helper->getLoadedIndices().empty()) << "the late drop still ran, on its own data";
}

TEST_F(LoadingTest, UnloadAllSavesDrainsAndStopsEverything) {
  initGrid();
  loadChunks({kHome});
  const auto chunk = chunkAt(kHome);
  // Changes the terrain, so that the chunk has something to write when it is unloaded.
  grid->digCrater(2.0, centreOf(kHome) + Vector4d(0, -0.3, 0, 0));
  std::atomic<bool> lateJobRan{false};
  // The sleep makes it likely that this job is still unfinished when unloadAll is called, which
  // has to wait for it before stopping the worker.
  helper->getWorker()->post([&lateJobRan] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lateJobRan = true;
  });
  std::weak_ptr<GridChunkHelper> weakHelper = helper;
  // Held separately, because the worker's state is read after the helper may have let go of it.
  const auto worker = helper->getWorker();

  grid->unloadAll();
  EXPECT_TRUE(lateJobRan) << "the queue ran before unloadAll returned";
  EXPECT_TRUE(worker->isStopped());
  EXPECT_TRUE(std::filesystem::exists(chunk->getChunkFilePath())) << "the dug chunk was saved";
  drainProcessing();
  EXPECT_FALSE(inProcessing(chunk));

  // Nothing reaches the grid or its helper any more.
  helper.reset();
  grid.reset();
  EXPECT_TRUE(weakHelper.expired()) << "no job or handler keeps the helper";
  std::atomic<int> answers{0};
  auto connection = processing->getDispatcher().connect<framework::messages::ChunkExistsMessage>(
      [&](const framework::messages::ChunkExistsMessage&) { ++answers; });
  // The processing outlives the grid, so messages the grid used to handle can still be sent. They
  // must find no handler, and the existence question must stay unanswered.
  processing->send(framework::messages::DoesChunkExistMessage(kHome));
  processing->send(framework::messages::DigCraterMessage(2.0, centreOf(kHome)));
  processing->send(framework::messages::CarveTerrainMessage(2.0, centreOf(kHome)));
  processing->send(framework::messages::FillTerrainMessage(2.0, centreOf(kHome)));
  processing->send(framework::messages::GridEntityMessage(chunk));
  connection.disconnect();
  EXPECT_EQ(answers.load(), 0);
}

}  // namespace
