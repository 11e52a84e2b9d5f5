/*
 * Exercises the questions a processing answers about its entities: by box, by sphere, by type, or
 * for the whole list. A request is queued for the processing's worker and its answer comes through
 * a callback, so the helpers make the request, drain the worker and only then read the result. The
 * tests settle what happens at the bounds, with NaN positions, with excluded or unstarted
 * entities, in the order of results, and when requests come from frames and other threads at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RuntimeTestSupport.h"
#include "framework/platform/ThreadName.h"

namespace {

using namespace runtime_test;
using framework::Entity;
using framework::Processing;
using EntityList = std::list<std::shared_ptr<Entity>>;

class ProcessingQueryTest : public ProcessingFixture {
 protected:
  // A started entity in the list.
  std::shared_ptr<RecordingEntity> place(const Vector& position, unsigned sceneType = 0) {
    auto entity = makeEntity(position, sceneType);
    // The final true asks for immediate insertion, so a query may follow directly without a frame
    // in between.
    processing->addEntityWithCallback(entity, Processing::AddedCallback(), true);
    return entity;
  }

  // Answers collected on the worker, read after a drain.
  EntityList ask(const std::function<void(const Processing::ListCallback&)>& request) {
    // Owned jointly with the callback, so an answer that came late would still write to live
    // memory.
    auto answer = std::make_shared<EntityList>();
    auto answered = std::make_shared<int>(0);
    request(Processing::ListCallback([answer, answered](const EntityList& entities) {
      *answer = entities;
      ++*answered;
    }));
    drain();
    // Exactly one answer for a request: 0 would mean that it was lost, 2 that it was delivered
    // twice.
    EXPECT_EQ(*answered, 1);
    return *answer;
  }
  int count(const std::function<void(const Processing::CountCallback&)>& request) {
    // No count can be -1, so a missing answer is told apart from a count of zero.
    auto answer = std::make_shared<int>(-1);
    request(Processing::CountCallback([answer](int n) { *answer = n; }));
    drain();
    return *answer;
  }
};

TEST_F(ProcessingQueryTest, BoxBoundsAreExclusiveBelowAndInclusiveAbove) {
  auto onMax = place(Vector(10, 10, 10, 0));
  // Only x keeps this one out: 0 is not above the lower bound 0, while 5 fits on the other two
  // axes.
  auto onMin = place(Vector(0, 5, 5, 0));
  auto inside = place(Vector(5, 5, 5, 0));
  // Comparisons with NaN are false, so this entity fits no box, although y and z lie within it.
  place(Vector(std::nan(""), 5, 5, 0));
  const Vector min(0, 0, 0, 0), max(10, 10, 10, 0);
  EntityList box = ask([&](auto& cb) { processing->requestEntitiesInBox(min, max, cb); });
  EXPECT_EQ(box, (EntityList{onMax, inside}));  // list order
  EntityList area = ask([&](auto& cb) { processing->requestEntitiesInArea(min, max, cb); });
  EXPECT_EQ(area, box);
  EXPECT_EQ(count([&](auto& cb) { processing->requestEntityCountInBox(min, max, 0, cb); }), 2);
  // Nothing is greater than NaN, so one such bound empties the whole box, even for entities that
  // fit on y and z.
  const Vector nanMin(std::nan(""), 0, 0, 0);
  EXPECT_TRUE(ask([&](auto& cb) { processing->requestEntitiesInBox(nanMin, max, cb); }).empty());
}

TEST_F(ProcessingQueryTest, BoxQueriesSkipTerrainExcludedAndUnstartedButTheBoxCountDoesNot) {
  auto plain = place(Vector(1, 1, 1, 0), 3);
  auto terrain = place(Vector(1, 1, 1, 0), 1);
  auto excluded = place(Vector(1, 1, 1, 0), 3);
  excluded->setExcluded(true);
  auto waiting = makeEntity(Vector(1, 1, 1, 0), 3);
  waiting->setReady(false);
  processing->addEntity(waiting);
  frame();  // initialised, not started, not listed
  const Vector min(0, 0, 0, 0), max(2, 2, 2, 0);
  EXPECT_EQ(ask([&](auto& cb) { processing->requestEntitiesInBox(min, max, cb); }), (EntityList{plain}));
  // Type 3 gives the plain and the excluded entity, hence 2. The waiting one has that type as well
  // but is not in the list. Type 1 then finds the terrain entity that the box query left out.
  EXPECT_EQ(count([&](auto& cb) { processing->requestEntityCountInBox(min, max, 3, cb); }), 2);
  EXPECT_EQ(count([&](auto& cb) { processing->requestEntityCountInBox(min, max, 1, cb); }), 1);
}

TEST_F(ProcessingQueryTest, UnstartedListedEntitiesAreCountedButNotReturnedByTheBox) {
  // A processing at stage 1 inserts ready entities without starting them.
  auto early = testsupport::makeProcessing(testsupport::ProcessingStage::Initialised);
  auto unstarted = std::make_shared<RecordingEntity>(Vector(1, 1, 1, 0), early, 4);
  early->addEntityWithCallback(unstarted, Processing::AddedCallback(), true);
  ASSERT_EQ(unstarted->getStage(), 1);
  auto boxed = std::make_shared<EntityList>();
  auto counted = std::make_shared<int>(-1);
  early->requestEntitiesInBox(Vector(0, 0, 0, 0), Vector(2, 2, 2, 0),
                              Processing::ListCallback([boxed](const EntityList& l) { *boxed = l; }));
  early->requestEntityCountInBox(Vector(0, 0, 0, 0), Vector(2, 2, 2, 0), 4,
                                 Processing::CountCallback([counted](int n) { *counted = n; }));
  // This empty task is queued behind both requests, so both answers are in once it has run.
  early->getWorker()->invokeAndWait([] {});
  EXPECT_TRUE(boxed->empty());
  EXPECT_EQ(*counted, 1);
  // The fixture knows nothing of this second processing, so the test has to end it itself.
  testsupport::endProcessing(early);
}

TEST_F(ProcessingQueryTest, TheSphereBoundaryBelongsInsideAndNaNsAreNowhere) {
  auto atRadius = place(Vector(3, 4, 0, 0));  // distance exactly 5
  auto near = place(Vector(1, 0, 0, 0));
  auto far = place(Vector(10, 0, 0, 0));
  place(Vector(0, std::nan(""), 0, 0));
  const Vector centre(0, 0, 0, 0);
  // Sphere answers come in pointer order, which depends on where the entities were allocated, so
  // the result is compared as a set.
  std::set<std::shared_ptr<Entity>> in;
  for (auto& e : ask([&](auto& cb) { processing->requestEntitiesInRadius(centre, 5.0, cb); })) in.insert(e);
  EXPECT_EQ(in, (std::set<std::shared_ptr<Entity>>{atRadius, near}));
  // The entity with the NaN position is missing here as well as inside: whichever way its distance
  // is compared, the result is false.
  EXPECT_EQ(ask([&](auto& cb) { processing->requestEntitiesOutsideRadius(centre, 5.0, cb); }), (EntityList{far}));
  EXPECT_EQ(ask([&](auto& cb) { processing->requestAllEntitiesOutsideRadius(centre, 5.0, cb); }), (EntityList{far}));
  // A negative radius acts as its absolute value.
  EXPECT_EQ(ask([&](auto& cb) { processing->requestEntitiesInRadius(centre, -5.0, cb); }).size(), 2u);
}

TEST_F(ProcessingQueryTest, OutsideRadiusLeavesOutExcludedEntitiesButAllOutsideDoesNot) {
  auto plain = place(Vector(20, 0, 0, 0));
  auto excluded = place(Vector(30, 0, 0, 0));
  excluded->setExcluded(true);
  const Vector centre(0, 0, 0, 0);
  EXPECT_EQ(ask([&](auto& cb) { processing->requestEntitiesOutsideRadius(centre, 1.0, cb); }), (EntityList{plain}));
  EXPECT_EQ(ask([&](auto& cb) { processing->requestAllEntitiesOutsideRadius(centre, 1.0, cb); }).size(), 2u);
}

TEST_F(ProcessingQueryTest, SphereResultsComeInPointerOrder) {
  std::vector<std::shared_ptr<RecordingEntity>> entities;
  for (int i = 0; i < 12; ++i) entities.push_back(place(Vector(i, 0, 0, 0)));
  auto isSortedByIdentity = [](const EntityList& list) {
    return std::is_sorted(list.begin(), list.end(), std::less<std::shared_ptr<Entity>>());
  };
  EntityList in = ask([&](auto& cb) { processing->requestEntitiesInRadius(Vector(), 100.0, cb); });
  EntityList out = ask([&](auto& cb) { processing->requestAllEntitiesOutsideRadius(Vector(), 0.5, cb); });
  // The entities stand at x = 0 to 11. A radius of 100 takes in all 12, while 0.5 leaves only the
  // one at x = 0 inside and so 11 outside.
  EXPECT_EQ(in.size(), 12u);
  EXPECT_EQ(out.size(), 11u);
  EXPECT_TRUE(isSortedByIdentity(in));
  EXPECT_TRUE(isSortedByIdentity(out));
  EntityList all = ask([&](auto& cb) { processing->requestEntities(cb); });
  EXPECT_EQ(all, processing->getEntityList());  // list order
  EXPECT_EQ(all.front(), entities.front());
}

TEST_F(ProcessingQueryTest, ARequestAnswersForTheArgumentsAsTheyWereWhenItWasMade) {
  auto inside = place(Vector(1, 1, 1, 0));
  auto answer = std::make_shared<EntityList>();
  {
    // Holding the worker makes sure that the request is still queued while its arguments are
    // changed and destroyed.
    std::promise<void> gate = holdWorker();
    auto min = std::make_unique<Vector>(0, 0, 0, 0);
    auto max = std::make_unique<Vector>(2, 2, 2, 0);
    auto callback = std::make_unique<Processing::ListCallback>([answer](const EntityList& l) { *answer = l; });
    processing->requestEntitiesInBox(*min, *max, *callback);
    *max = Vector(0.5, 0.5, 0.5, 0);  // changed, then destroyed, before the task runs
    min.reset();
    max.reset();
    callback.reset();
    // The worker must be let go before the drain, which would otherwise wait for ever.
    gate.set_value();
  }
  drain();
  // The entity at 1, 1, 1 lies in the box up to 2 but not in the one up to 0.5, so a bound read
  // late would give an empty list.
  EXPECT_EQ(*answer, (EntityList{inside}));
}

TEST_F(ProcessingQueryTest, RequestsAreAnsweredInOrderOnProcessingWorker) {
  place(Vector(1, 0, 0, 0), 6);
  place(Vector(2, 0, 0, 0), 6);
  auto order = std::make_shared<std::vector<std::string>>();
  processing->requestEntityCountOfType(6, Processing::CountCallback([order](int n) {
    order->push_back("count" + std::to_string(n) + "@" + framework::platform::currentThreadName());
  }));
  processing->requestEntities(Processing::ListCallback([order](const EntityList& l) {
    order->push_back("list" + std::to_string(l.size()) + "@" + framework::platform::currentThreadName());
  }));
  drain();
  // The count was requested first and so is answered first. Both entries show 2 because two
  // entities are listed, and both name the processing's thread although the test thread asked.
  EXPECT_EQ(*order, (std::vector<std::string>{"count2@ProcessingWorker", "list2@ProcessingWorker"}));
  EXPECT_EQ(processing->countEntitiesOfType(6), 2);
  EXPECT_EQ(processing->countEntitiesOfType(7), 0);
}

TEST_F(ProcessingQueryTest, AnEmptyCallbackStillWalksAndNothingIsDelivered) {
  place(Vector(1, 0, 0, 0));
  processing->requestEntitiesInRadius(Vector(), 10.0, Processing::ListCallback());
  processing->requestEntityCountOfType(0, Processing::CountCallback());
  drain();
  // Reaching this line shows that the worker got through both requests without a function to call
  // and still takes work.
  EXPECT_EQ(processing->getEntityList().size(), 1u);
}

TEST_F(ProcessingQueryTest, RepliesOnTheRequestersWorkerGetTheirOwnCopyOfTheList) {
  auto requester = std::make_shared<framework::Worker>("DetectWorker");
  requester->start();
  auto a = place(Vector(1, 1, 1, 0));
  std::promise<std::pair<EntityList, std::string>> reply;
  processing->requestEntitiesInBox(Vector(0, 0, 0, 0), Vector(2, 2, 2, 0),
                                   Processing::ListCallback(
                                       [&reply](const EntityList& l) {
                                         reply.set_value({l, framework::platform::currentThreadName()});
                                       },
                                       requester));
  // Draining the processing's worker would not be enough, since the answer is delivered on the
  // requester's thread. The future waits for that delivery.
  auto answer = reply.get_future().get();
  EXPECT_EQ(answer.first, (EntityList{a}));
  EXPECT_EQ(answer.second, "DetectWorker");
  requester->stopAndJoin();
}

// A detection-like component asks for what is around its owner from its
// update, on the worker, while frames run; other threads ask too.
class Detector : public RecordingComponent {
 public:
  std::atomic<int> answers{0};
  void update() override {
    RecordingComponent::update();
    auto owner = getOwner();
    const Vector p = owner->getPosition();
    // The worker is busy with the frame that runs this update, so the request waits behind it. The
    // callback holds a bare pointer to this component, which must therefore live until the answer
    // has come; the test keeps its detectors in a vector for that.
    getProcessing()->requestEntitiesInBox(p - Vector(5, 5, 5, 0), p + Vector(5, 5, 5, 0),
                                          framework::Processing::ListCallback([this](const EntityList&) { ++answers; }));
  }
};

TEST_F(ProcessingQueryTest, QueriesFromFramesAndOtherThreadsRunBetweenFrames) {
  std::vector<std::shared_ptr<Detector>> detectors;
  for (int i = 0; i < 20; ++i) {
    auto entity = makeEntity(Vector(i, 0, 0, 0));
    auto detector = std::make_shared<Detector>();
    entity->addComponent(detector);
    detectors.push_back(detector);
    processing->addEntity(entity);
  }
  // The additions are inserted at the start of a frame: only then may the
  // other thread's answers be counted on to hold them.
  frame();
  std::atomic<int> found{0};
  std::thread asker([&] {
    for (int i = 0; i < 200; ++i) {
      processing->requestEntitiesInRadius(Vector(), 7.5, Processing::ListCallback([&](const EntityList& l) {
        found += static_cast<int>(l.size());
      }));
      // This count is returned directly to the asking thread. It must be 20 each time, even in the
      // middle of a frame, since no entity comes or goes meanwhile.
      EXPECT_EQ(processing->countEntitiesOfType(0), 20);
    }
  });
  for (int i = 0; i < 49; ++i) frame();
  asker.join();
  // Answers still queued refer to the local counter and to the detectors, so they have to run
  // before the checks and before the test returns.
  drain();
  // Each update made one request, so after the drain a detector has as many answers as updates.
  for (auto& d : detectors) EXPECT_EQ(d->answers.load(), d->updates.load());
  // The entities at x = 0 .. 7 lie within the radius, in every answer.
  EXPECT_EQ(found.load(), 200 * 8);
}

}  // namespace
