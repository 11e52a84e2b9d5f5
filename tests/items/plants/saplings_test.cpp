// Saplings: let go where they can be planted they grow into their plant;
// anywhere else they drop as loose items.
#include <gtest/gtest.h>

#include <memory>

#include "framework/NodeComponent.h"
#include "framework/math/ChunkCoordinates.h"
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/components/OldAgeComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/items/InventoryFactory.h"
#include "game/items/PreviewHook.h"
#include "game/items/ReminderComponent.h"
#include "game/items/plants/FoodPalm.h"
#include "game/items/plants/FoodSource.h"
#include "game/items/plants/FoodSourceGrowUpComponent.h"
#include "game/items/plants/Sugarcane.h"
#include "tests/items/plants/PlantsTestSupport.h"

namespace saplings_test {

using namespace grelk;
using framework::Vector4d;
using Reminder = ReminderComponent<framework::messages::ItemAvailableMessage>;

class Saplings : public plantstest::PlantsFixture {
 protected:
  std::shared_ptr<FoodSource> addSapling(InventoryItemType type, const Vector4d& at) {
    auto sapling =
        std::dynamic_pointer_cast<FoodSource>(InventoryFactory::createRegisteredItemEntity(type, 0.5, at));
    EXPECT_NE(sapling, nullptr);
    log.watch<framework::messages::SoundMessage>(sapling, "sapling");
    addEntity(sapling);
    return sapling;
  }
  void letGo(const std::shared_ptr<FoodSource>& sapling, const std::shared_ptr<framework::Entity>& by) {
    sapling->sendMessage(framework::messages::PlantMessage(by));
    frame();  // the components added and removed meanwhile settle
  }
  std::vector<std::string> soundsOf() {
    std::vector<std::string> names;
    for (const auto& m : log.of<framework::messages::SoundMessage>("sapling")) names.push_back(m.getSoundName());
    return names;
  }
};

TEST_F(Saplings, APalmSaplingPlantedByThePlayerGrowsIntoAPalmThatProducesBananas) {
  const Vector4d ground(11.0, 3.0, 10.0, 0.0);
  auto sapling = addSapling(ITEM_PALM_SAPLING, kPlayerAt);
  log.watch<framework::messages::PlaceBodyMessage>(sapling, "sapling");
  EXPECT_EQ(sapling->getSceneType(), SAPLING);
  aimAt(this->ground, ground);
  letGo(sapling, player);

  // Rooted where the player looked, not at the hand (the player's feet
  // when looking down), where the player's touch would take it back.
  const auto placed = log.of<framework::messages::PlaceBodyMessage>("sapling");
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed.front().getVector().x, ground.x);
  EXPECT_EQ(placed.front().getVector().y, ground.y);
  EXPECT_EQ(placed.front().getVector().z, ground.z);
  ASSERT_NE(sapling->getGrowUp(), nullptr);
  EXPECT_EQ(sapling->getGrowUp()->getKind(), FoodSourceGrowUpComponent::GROWS_INTO_PALM);
  EXPECT_EQ(sapling->getComponent<Reminder>(), nullptr) << "a planted sapling does not announce itself";
  EXPECT_EQ(sapling->getComponent<framework::component::OldAgeComponent>(), nullptr) << "nor does it wither";
  EXPECT_EQ(soundsOf(), std::vector<std::string>{assets::soundDigLeaves});

  frameAt(9.0);
  EXPECT_TRUE(listed(sapling)) << "9000 ms are not more than the growth time";
  EXPECT_EQ(countOfType(PALM), 0);
  frameAt(9.01);
  frame();
  EXPECT_FALSE(listed(sapling));
  const auto palms = entitiesOfType(PALM);
  ASSERT_EQ(palms.size(), 1u);
  EXPECT_EQ(palms.front()->getPosition(), sapling->getPosition()) << "the palm stands where the sapling grew";

  // The palm's first banana: more than 20 whole seconds after it started.
  frameAt(9.01 + 20.9);
  frame();
  EXPECT_EQ(countOfType(FOOD), 0);
  frameAt(9.01 + 21.0);
  frame();
  const auto bananas = entitiesOfType(FOOD);
  ASSERT_EQ(bananas.size(), 1u);
  Vector4d expected = palms.front()->getPosition();
  expected.y += FoodPalm::kProduceHeight;
  EXPECT_EQ(bananas.front()->getPosition(), expected);
}

TEST_F(Saplings, APlantedSaplingScalesFromNothingToFullSize) {
  auto sapling = addSapling(ITEM_PALM_SAPLING, kPlayerAt);
  log.watch<framework::messages::ScaleMessage>(sapling, "sapling");
  aimAt(ground, kPlayerAt + Vector4d(1.0, -1.0, 0.0, 0.0));
  letGo(sapling, player);
  struct Case {
    double at;
    double scale;
  };
  for (const Case& c : {Case{0.9, 0.1}, Case{4.5, 0.5}, Case{8.1, 0.9}}) {
    SCOPED_TRACE(c.at);
    log.clear();
    frameAt(c.at);
    const auto scales = log.of<framework::messages::ScaleMessage>("sapling");
    ASSERT_EQ(scales.size(), 1u) << "one scale per frame";
    EXPECT_NEAR(scales.front().getVector().x, c.scale, 1e-3);
    EXPECT_EQ(scales.front().getVector().x, scales.front().getVector().z);
  }
}

TEST_F(Saplings, LetGoWhereItCannotBePlantedItDropsAsALooseItem) {
  struct Case {
    const char* what;
    bool aimsAtGround;
    Vector4d point;
    bool planted;
    FoodSource::LetGoEnd end;
  };
  using End = FoodSource::LetGoEnd;
  const Case cases[] = {
      {"at the sky", false, Vector4d(), false, End::NotAimedAtTerrain},
      {"at the ground's origin", true, Vector4d(), false, End::NoGround},
      {"at ground out of reach", true, kPlayerAt + Vector4d(3.1, 0.0, 0.0, 0.0), false, End::OutOfReach},
      {"at ground within reach", true, kPlayerAt + Vector4d(2.9, 0.0, 0.0, 0.0), true, End::Planted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    auto sapling = addSapling(ITEM_PALM_SAPLING, kPlayerAt);
    aimAt(c.aimsAtGround ? ground : nullptr, c.point);
    EXPECT_EQ(sapling->getLetGoEnd(), End::NotYet);
    letGo(sapling, player);
    EXPECT_EQ(sapling->getLetGoEnd(), c.end) << "how the let-go ended, as it tells";
    EXPECT_EQ(sapling->getGrowUp() != nullptr, c.planted);
    EXPECT_EQ(sapling->getMass(), c.planted ? 0.5 : 1.0);
    EXPECT_EQ(sapling->getComponent<Reminder>() != nullptr, !c.planted);
    EXPECT_EQ(sapling->getSceneType(), SAPLING);
    EXPECT_EQ(soundsOf(), std::vector<std::string>{c.planted ? assets::soundDigLeaves : assets::soundFoodDrop});
    processing->removeAllEntities();
    drain();
  }
}

TEST_F(Saplings, HeldAsAPreviewOnlyItsLookStaysActive) {
  auto sapling = addSapling(ITEM_SUGARCANE_SAPLING, kPlayerAt);
  sapling->sendMessage(framework::messages::PickedUpMessage());
  EXPECT_EQ(sapling->getSceneType(), PLACEMENT_PREVIEW);
  EXPECT_EQ(countOfType(SAPLING), 0) << "a preview does not count toward the saplings' limit";
  for (const auto& component : sapling->getComponents()) {
    const bool node = std::dynamic_pointer_cast<framework::component::NodeComponent>(component) != nullptr;
    if (node) continue;
    EXPECT_FALSE(component->isActive());
  }
}

// The grid's answers that the chunks around a body are ready go to every
// body on the bus. A held sapling's body must stay out of the physics world
// all the same: back in it, the body would stand in the player's view ray
// (the hand holds it on that ray), and the click meant for the ground
// would find the sapling instead of the terrain and drop it.
TEST_F(Saplings, HeldItsBodyStaysOutOfThePhysicsWorldWhateverTheChunksSayUntilItIsLetGo) {
  auto sapling = addSapling(ITEM_PALM_SAPLING, kPlayerAt);
  const auto body = sapling->getComponent<framework::component::PhysicsComponent>();
  ASSERT_NE(body, nullptr);
  sapling->sendMessage(framework::messages::DeactivateBodyMessage());
  sapling->sendMessage(framework::messages::PickedUpMessage());
  frame();
  ASSERT_FALSE(body->isActive());
  for (const Vector4d& at : {kPlayerAt, kPlayerAt - Vector4d(0.0, 8.0, 0.0, 0.0)})
    processing->send(framework::messages::ChunkIsReadyMessage(framework::math::worldToChunkIndex(at)));
  frame();
  EXPECT_FALSE(body->isActive()) << "the held sapling's body rejoined the physics world";

  sapling->sendMessage(framework::messages::ReleasedMessage());
  ASSERT_TRUE(world->invokeAndWait([] {}));
  frame();
  EXPECT_TRUE(body->isActive()) << "let go, its body is back";
}

// Stands in for the player's planting preview.
class RecordedPlantingPreview : public framework::component::Component, public PlantingPreviewMark {
 public:
  using Component::Component;
};

TEST_F(Saplings, HeldItGetsOnePlantingPreviewWhichGoesWhenItIsLetGo) {
  std::vector<PreviewKind> asked;
  setPreviewMaker([&](const std::shared_ptr<framework::Entity>& owner, const NodePtr&, PreviewKind kind) {
    asked.push_back(kind);
    return std::make_shared<RecordedPlantingPreview>(owner);
  });
  auto sapling = addSapling(ITEM_PALM_SAPLING, kPlayerAt);
  const auto preview = [&] { return sapling->getComponent<PlantingPreviewMark>(); };

  sapling->sendMessage(framework::messages::PickedUpMessage());
  frame();  // a component added after the entity's start joins at a frame
  ASSERT_NE(preview(), nullptr);
  // Taken in hand again (dropped from the hands and picked up): the same
  // preview comes back to life, no second one is made.
  sapling->sendMessage(framework::messages::PickedUpMessage());
  frame();
  EXPECT_EQ(asked, std::vector<PreviewKind>{PreviewKind::Planted});
  EXPECT_TRUE(std::dynamic_pointer_cast<framework::component::Component>(preview())->isActive());

  aimAt(ground, kPlayerAt + Vector4d(1.0, -1.0, 0.0, 0.0));
  letGo(sapling, player);
  EXPECT_EQ(preview(), nullptr);
  ASSERT_NE(sapling->getGrowUp(), nullptr) << "planted as without a preview";
  setPreviewMaker(nullptr);
}

TEST_F(Saplings, APlantedSugarcaneSaplingShowsItsSproutAndGrowsIntoSugarcane) {
  auto sapling = addSapling(ITEM_SUGARCANE_SAPLING, kPlayerAt);
  aimAt(ground, kPlayerAt + Vector4d(1.0, -1.0, 0.0, 0.0));
  letGo(sapling, player);
  ASSERT_NE(sapling->getGrowUp(), nullptr);
  EXPECT_EQ(sapling->getGrowUp()->getKind(), FoodSourceGrowUpComponent::GROWS_INTO_SUGARCANE);
  EXPECT_EQ(sapling->getCurrentModel()->getMeshFileName(), assets::meshSeedGrowing);
  frameAt(9.01);
  frame();
  EXPECT_FALSE(listed(sapling));
  ASSERT_EQ(entitiesOfType(PALM).size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<Sugarcane>(entitiesOfType(PALM).front()), nullptr) << "it grew into sugarcane";
}

// Somebody else than the player lets it go: the ground is searched on the
// chunk loader (with no world, none is found) and the sapling drops on the
// processing worker, where its components live.
TEST_F(Saplings, LetGoBySomebodyElseItIsPlacedOnTheProcessingWorker) {
  auto sapling = addSapling(ITEM_PALM_SAPLING, kPlayerAt);
  auto companion = makeEntity(kPlayerAt);
  aimAt(ground, kPlayerAt);
  sapling->sendMessage(framework::messages::PlantMessage(companion));
  EXPECT_EQ(sapling->getSceneType(), SAPLING) << "set at once, before the answer";
  drain();
  EXPECT_EQ(sapling->getMass(), 1.0);
  EXPECT_EQ(soundsOf(), std::vector<std::string>{assets::soundFoodDrop}) << "no dig sound for others";
}

TEST_F(Saplings, ALyingSaplingWithersAfterItsLifetime) {
  auto sapling = addSapling(ITEM_PALM_SAPLING, kPlayerAt);
  frameAt(170.9);
  EXPECT_TRUE(listed(sapling));
  frameAt(171.0);
  EXPECT_FALSE(listed(sapling));
}

}  // namespace saplings_test
