/*
 * Exercises a component's life and messaging inside a real entity and Processing: activation,
 * start order, subscriptions, disabling and shutdown. Most tests attach recording components to an
 * entity, send a Ping on the entity or on the processing, and compare plain counters straight
 * afterwards, because handlers run before the send returns. Updates, in contrast, need frame() to
 * drive the worker. Subscriptions made through a component belong to it, so its disconnectAll or
 * shutdown ends them wherever they were connected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RuntimeTestSupport.h"
#include "framework/AI.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"

namespace {

using namespace runtime_test;
using framework::component::Component;
using Ping = framework::messages::RaiseProtectionMessage;

class ComponentTest : public ProcessingFixture {
 protected:
  // An entity already in the processing, initialised and started.
  std::shared_ptr<RecordingEntity> liveEntity(const Vector& position = Vector()) {
    auto entity = makeEntity(position);
    // With true the entity is initialised and started by the time this call returns, so tests can
    // connect, send and add components without driving a frame first.
    processing->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
    return entity;
  }
};

TEST_F(ComponentTest, ActivationIsOnceAndDeactivationOnlyWhenActive) {
  auto part = std::make_shared<RecordingComponent>();
  auto child = std::make_shared<RecordingComponent>();
  part->addSubComponent(child);
  // Nothing is active yet, so this must not reach onDeactivate; otherwise the count at the end
  // would be 2 instead of 1.
  part->deactivate();
  EXPECT_EQ(part->deactivations.load(), 0);
  part->activate();
  part->activate();
  EXPECT_EQ(part->activations.load(), 1);
  EXPECT_EQ(child->activations.load(), 1);
  EXPECT_TRUE(child->isActive());
  part->deactivate();
  part->deactivate();
  EXPECT_EQ(part->deactivations.load(), 1);
  EXPECT_EQ(child->deactivations.load(), 1);
  EXPECT_FALSE(part->isActive());
}

TEST_F(ComponentTest, MessagesOfTopLevelComponentsReachTheEntityButThoseOfSubComponentsDoNot) {
  auto entity = liveEntity();
  auto parent = std::make_shared<RecordingComponent>();
  auto child = std::make_shared<RecordingComponent>();
  parent->addSubComponent(child);
  entity->addComponent(parent);
  std::vector<std::string> heard;
  parent->getDispatcher().connect<Ping>([&](const Ping&) { heard.push_back("parent"); });
  child->getDispatcher().connect<Ping>([&](const Ping&) { heard.push_back("child"); });
  entity->connect<Ping>([&](const Ping&) { heard.push_back("entity"); });

  parent->sendMessage(Ping());
  // The component's own dispatcher is served before the entity's, so the order matters here as
  // well as the set. The child has the same owner as its parent, yet its message stays on its own
  // dispatcher.
  EXPECT_EQ(heard, (std::vector<std::string>{"parent", "entity"}));
  heard.clear();
  child->sendMessage(Ping());
  EXPECT_EQ(heard, (std::vector<std::string>{"child"}));
  EXPECT_EQ(child->getOwner(), entity);
  EXPECT_EQ(child->getProcessing(), processing);

  auto orphan = std::make_shared<RecordingComponent>();
  heard.clear();
  orphan->getDispatcher().connect<Ping>([&](const Ping&) { heard.push_back("orphan"); });
  orphan->sendMessage(Ping());  // no owner: nothing is sent at all
  EXPECT_TRUE(heard.empty());
}

TEST_F(ComponentTest, AfterShutdownTheOwnerIsGoneAndItsHandlersAreSilent) {
  auto entity = liveEntity();
  auto part = std::make_shared<RecordingComponent>();
  entity->addComponent(part);
  int heard = 0;
  part->connect<Ping>([&](const Ping&) { ++heard; });
  part->connectToProcessing<Ping>([&](const Ping&) { ++heard; });
  entity->sendMessage(Ping());
  processing->send(Ping());
  // One from each send: a message sent on the entity does not also go out on the processing, or
  // the reverse, which would make this more than 2.
  EXPECT_EQ(heard, 2);
  // Shutdown clears the owner, runs stop once and drops both subscriptions, so the two sends below
  // leave the count at 2.
  part->shutdown();
  EXPECT_EQ(part->getOwner(), nullptr);
  EXPECT_EQ(part->stops.load(), 1);
  entity->sendMessage(Ping());
  processing->send(Ping());
  EXPECT_EQ(heard, 2);
}

TEST_F(ComponentTest, DisablingReachesSubComponentsAndStopsUpdates) {
  auto entity = makeEntity();
  auto parent = std::make_shared<RecordingComponent>();
  auto child = std::make_shared<RecordingComponent>();
  parent->addSubComponent(child);
  entity->addComponent(parent);
  processing->addEntity(entity);
  frame();
  parent->setDisabled(true);
  EXPECT_TRUE(child->isDisabled());
  frame();
  // The first frame gave the one update and the disabled frame added none. After enabling, the
  // third frame brings the count to 2.
  EXPECT_EQ(parent->updates.load(), 1);
  EXPECT_EQ(child->updates.load(), 0);  // the entity never updates sub-components
  parent->setDisabled(false);
  EXPECT_FALSE(child->isDisabled());
  frame();
  EXPECT_EQ(parent->updates.load(), 2);
}

TEST_F(ComponentTest, EverySubscriptionCountsAndDisconnectAllEndsOnlyThisComponentsOwn) {
  auto entity = liveEntity();
  auto first = std::make_shared<RecordingComponent>();
  auto second = std::make_shared<RecordingComponent>();
  entity->addComponent(first);
  entity->addComponent(second);
  int firstHeard = 0;
  int secondHeard = 0;
  first->connect<Ping>([&](const Ping&) { ++firstHeard; });
  first->connect<Ping>([&](const Ping&) { ++firstHeard; });  // a second subscription
  first->connectToProcessing<Ping>([&](const Ping&) { ++firstHeard; });
  second->connect<Ping>([&](const Ping&) { ++secondHeard; });
  entity->sendMessage(Ping());
  // The entity's message reaches the two entity subscriptions, not the one on the processing.
  // After disconnectAll, neither send adds to this count, while the second component hears both
  // entity messages and ends at 2.
  EXPECT_EQ(firstHeard, 2);
  first->disconnectAll();
  entity->sendMessage(Ping());
  processing->send(Ping());
  EXPECT_EQ(firstHeard, 2);
  EXPECT_EQ(secondHeard, 2);
}

TEST_F(ComponentTest, ConnectionsOnAnotherEntityAndThroughTheProcessingJoinTheKeepersList) {
  auto watcher = liveEntity();
  auto watched = liveEntity();
  auto part = std::make_shared<RecordingComponent>();
  watcher->addComponent(part);
  int heard = 0;
  part->connectToEntity<Ping>([&](const Ping&) { ++heard; }, watched);
  // The last argument names the keeper whose list holds the connection: the component here, the
  // watcher entity on the next line. That decides which call ends it later.
  processing->connect<Ping>([&](const Ping&) { ++heard; }, part);
  processing->connect<Ping>([&](const Ping&) { heard += 100; }, *watcher);
  watched->sendMessage(Ping());
  processing->send(Ping());
  // The message on the watched entity adds 1; the one on the processing adds 1 for the component
  // and 100 for the watcher, making 102.
  EXPECT_EQ(heard, 102);
  part->disconnectAll();
  watched->sendMessage(Ping());
  processing->send(Ping());
  EXPECT_EQ(heard, 202);  // only the entity's own subscription is left
  // The watcher's shutdown ends the subscription kept on the entity, so the next send no longer
  // adds 100.
  watcher->shutdown();
  processing->send(Ping());
  EXPECT_EQ(heard, 202);
}

TEST_F(ComponentTest, ConnectingWithoutAnOwnerConnectsNothing) {
  // Created before the connect calls so that it captures their warning.
  LogCapture log;
  auto part = std::make_shared<RecordingComponent>();
  int heard = 0;
  EXPECT_FALSE(part->connect<Ping>([&](const Ping&) { ++heard; }).connected());
  EXPECT_FALSE(part->connectToProcessing<Ping>([&](const Ping&) { ++heard; }).connected());
  EXPECT_TRUE(log.contains("[warn ] Component::connect without an owner"));
}

TEST_F(ComponentTest, HooksRunInTheirOrderAndSiblingsJoinTheOwner) {
  auto entity = makeEntity();
  auto trace = std::make_shared<std::vector<std::string>>();
  auto part = std::make_shared<RecordingComponent>();
  part->name = "part";
  part->trace = trace;
  auto child = std::make_shared<RecordingComponent>();
  child->name = "child";
  child->trace = trace;
  part->addSubComponent(child);
  part->addStartHook([trace] { trace->push_back("part:hook"); });
  entity->addComponent(part);
  processing->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
  // Each stage covers parent and child before the next begins: init, then activate, then start.
  // The start hook runs right after its own component's start and before the child's.
  EXPECT_EQ(*trace, (std::vector<std::string>{"part:init", "child:init", "part:activate", "child:activate",
                                             "part:start", "part:hook", "child:start"}));
  auto sibling = std::make_shared<RecordingComponent>();
  part->addSiblingComponent(sibling);
  EXPECT_EQ(sibling->getOwner(), entity);
  // The owner is already live, so the sibling is started as it is added, without waiting for a
  // frame.
  EXPECT_EQ(sibling->starts.load(), 1);
}

TEST_F(ComponentTest, AITellsItsOwnersPosition) {
  auto entity = liveEntity(Vector(4, 5, 6, 0));
  auto brain = std::make_shared<framework::component::AI>();
  entity->addComponent(brain);
  EXPECT_EQ(brain->getPosition(), Vector(4, 5, 6, 0));
  // The message moves the entity, and the AI reports the new position at once, with no frame in
  // between.
  entity->sendMessage(framework::messages::PositionMessage(Vector(7, 8, 9, 0)));
  EXPECT_EQ(brain->getPosition(), Vector(7, 8, 9, 0));
  brain->shutdown();
  EXPECT_EQ(brain->getPosition(), Vector());  // owner gone: no crash, a zero vector
}

}  // namespace
