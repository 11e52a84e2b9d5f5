// The player entity: its components in order, the reports it mirrors and
// passes on to the HUD, and its place outside the world's area queries.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/ContainableComponent.h"
#include "framework/components/ExperienceComponent.h"
#include "framework/components/Health.h"
#include "framework/components/HoldComponent.h"
#include "framework/components/SoundComponent.h"
#include "framework/components/SpeedComponent.h"
#include "framework/components/StrengthComponent.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/objects/BridgeBuildComponent.h"
#include "game/player/CameraComponent.h"
#include "game/player/PlayerFlyComponent.h"
#include "game/player/HoldWeaponComponent.h"
#include "game/player/PlayerToolComponent.h"
#include "game/player/RefillEnergyComponent.h"
#include "game/player/hints/HelpTextComponent.h"
#include "player/PlayerFixture.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace playertest;
using ComponentPtr = std::shared_ptr<framework::component::Component>;

// Builds a test for one component type. It uses a dynamic cast, so a component of a derived type
// matches its base as well, which makes the order of the table in kindOf matter.
template <class T>
std::function<bool(const ComponentPtr&)> is() {
  return [](const ComponentPtr& c) { return std::dynamic_pointer_cast<T>(c) != nullptr; };
}

// What each component is, by the first kind in this list it matches.
std::string kindOf(const ComponentPtr& component) {
  using namespace framework::component;
  // The first match wins. When one listed type derives from another, the derived one has to stand
  // earlier, or its components would be reported under the base's name.
  const std::vector<std::pair<std::string, std::function<bool(const ComponentPtr&)>>> kinds = {
      {"Health", is<Health>()},
      {"Node", is<NodeComponent>()},
      {"Sound", is<SoundComponent>()},
      {"Tool", is<grelk::PlayerToolComponent>()},
      {"Containable", is<ContainableComponent>()},
      {"Fly", is<grelk::PlayerFlyComponent>()},
      {"Hints", is<grelk::HelpTextComponent>()},
      {"Refill", is<grelk::RefillEnergyComponent>()},
      {"Camera", is<grelk::CameraComponent>()},
      {"Strength", is<StrengthComponent>()},
      {"Experience", is<ExperienceComponent>()},
      {"Bridge", is<grelk::BridgeBuildComponent>()},
      {"Speed", is<SpeedComponent>()},
      {"Weapon", is<grelk::HoldWeaponComponent>()},
      {"Hold", is<HoldComponent>()},
      {"Inventory", is<grelk::InventoryComponent>()},
      {"Body", is<PhysicsComponent>()},
  };
  for (const auto& kind : kinds)
    if (kind.second(component)) return kind.first;
  // A component missing from the table still takes a place in the result, so an unexpected one
  // makes the comparison fail instead of going unnoticed.
  return "other";
}

// Keeps the order of getComponents, because the assembly test compares positions as well as
// contents.
std::vector<std::string> kinds(const framework::Entity& entity) {
  std::vector<std::string> out;
  for (const auto& component : entity.getComponents()) out.push_back(kindOf(component));
  return out;
}

class PlayerEntityTest : public PlayerFixture {};

TEST_F(PlayerEntityTest, AssemblesItsComponentsInOrderWithoutABodyAndReportsItsHealthOnce) {
  // Paused, the first frame makes no body: the list holds what the
  // assembly added and, last, the hold component the tool component added
  // when it came up.
  grelk::Gamestate::get().setPaused(true);
  addPlayer();
  // The comparison is exact: a component added, dropped or moved in the assembly needs the same
  // change here.
  const std::vector<std::string> expected = {"Health", "Node",   "Sound",  "Tool",   "Containable",
                                             "Fly",    "Strength", "Hints", "Experience", "Bridge",
                                             "Speed",  "Weapon", "Refill", "Inventory", "Camera", "Hold"};
  EXPECT_EQ(kinds(*player), expected);
  EXPECT_EQ(player->getInventory(), player->getComponent<grelk::InventoryComponent>());
  EXPECT_EQ(player->getSceneType(), static_cast<unsigned>(grelk::PLAYER));
  EXPECT_TRUE(player->isExcluded());
  // "bus" picks the messages logged on the shared bus, where the HUD gets its reports; "own", used
  // in the file tests, picks those sent to the player itself. Exactly one report is allowed for
  // the whole start.
  const auto reports = log.of<fm::PlayerHealthMessage>("bus");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].getValue(), 8100.0);
  // 8100 is 90 squared, the rule the next test checks with another mass.
  EXPECT_EQ(reports[0].getMaximum(), 8100.0);
}

TEST_F(PlayerEntityTest, FullHealthIsTheMassSquared) {
  grelk::Gamestate::get().setPaused(true);
  addPlayer(Vector4d(), 10.0);
  const auto reports = log.of<fm::PlayerHealthMessage>("bus");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].getValue(), 8100.0);
  // With a mass of 10 the maximum is 10 * 10 = 100.
  EXPECT_EQ(reports[0].getMaximum(), 100.0);
}

TEST_F(PlayerEntityTest, AnInventoryMadeByTheFileBeforeTheAssemblyIsTheOneAdded) {
  grelk::Gamestate::get().setPaused(true);
  player = makePlayer();
  writePlayerFile({{"Mass", framework::data::DataValue(80.0)}});
  // The load runs before the player enters the world, so it has to make the inventory itself. The
  // assembly, which comes with addEntity, must then find it and not make a second.
  ASSERT_TRUE(player->loadPlayerFile());
  const auto fromFile = player->getInventory();
  ASSERT_NE(fromFile, nullptr);
  addEntity(player);
  // Counted by walking the whole list, since getComponent returns a single component and would not
  // reveal a duplicate.
  int inventories = 0;
  for (const auto& component : player->getComponents())
    if (std::dynamic_pointer_cast<grelk::InventoryComponent>(component)) ++inventories;
  EXPECT_EQ(inventories, 1);
  EXPECT_EQ(player->getComponent<grelk::InventoryComponent>(), fromFile);
}

// Each report the player mirrors, and what it passes on to the HUD.
TEST_F(PlayerEntityTest, MirrorsTheReportsOfItsComponents) {
  grelk::Gamestate::get().setPaused(true);
  addPlayer();
  // Drops what the start has already reported, so that the sizes of 1 below count only the answers
  // to the messages sent here.
  log.clear();

  // The two values differ, so a mix-up of current value and maximum would show, both in the
  // player's mirror and in the message passed on.
  player->sendMessage(fm::HealthReportMessage(50.0, 8100.0));
  EXPECT_EQ(player->getHealth(), 50.0);
  const auto health = log.of<fm::PlayerHealthMessage>("bus");
  ASSERT_EQ(health.size(), 1u);
  EXPECT_EQ(health[0].getValue(), 50.0);
  EXPECT_EQ(health[0].getMaximum(), 8100.0);

  player->sendMessage(fm::StrengthReportMessage(1.5, 5.0));
  EXPECT_EQ(player->getStrength(), 1.5);
  EXPECT_EQ(player->getStrengthMax(), 5.0);
  const auto strength = log.of<fm::PlayerStrengthMessage>("bus");
  ASSERT_EQ(strength.size(), 1u);
  EXPECT_EQ(strength[0].getValue(), 1.5);
  EXPECT_EQ(strength[0].getMaximum(), 5.0);

  player->sendMessage(fm::MaxSpeedMessage(13.0));
  EXPECT_EQ(player->getMaxSpeed(), 13.0);
}

TEST_F(PlayerEntityTest, HasNoMaximumSpeedBeforeTheFirstReport) {
  // Never added to the world, so no component has had the chance to report a speed.
  const auto fresh = makePlayer();
  EXPECT_EQ(fresh->getMaxSpeed(), 0.0);
}

TEST_F(PlayerEntityTest, IsNeverFoundByAreaQueriesAndSurvivesClearingTheWorld) {
  addPlayer(Vector4d(1.0, 1.0, 1.0, 0.0));
  // Stands on the same spot as the player, so where they are cannot explain why a query finds one
  // and not the other.
  auto other = makeEntity(Vector4d(1.0, 1.0, 1.0, 0.0));
  addEntity(other);

  using List = std::list<std::shared_ptr<framework::Entity>>;
  const Vector4d low(-10.0, -10.0, -10.0, 0.0), high(10.0, 10.0, 10.0, 0.0);
  // Both entities answer to all three queries by position: (1, 1, 1) lies between -10 and 10 on
  // each axis, and about 99 units from (100, 0, 0), well outside the radius of 1.
  const std::vector<std::pair<std::string, std::function<void(const framework::Processing::ListCallback&)>>>
      queries = {
          {"box", [&](const auto& cb) { processing->requestEntitiesInBox(low, high, cb); }},
          {"area", [&](const auto& cb) { processing->requestEntitiesInArea(low, high, cb); }},
          {"outside radius",
           [&](const auto& cb) { processing->requestEntitiesOutsideRadius(Vector4d(100.0, 0.0, 0.0, 0.0), 1.0, cb); }},
      };
  for (const auto& query : queries) {
    // The callback may run on another thread, hence the mutex. It shares ownership of the answer,
    // so one that arrives after a failed wait still writes to living memory. The optional tells
    // "no answer yet" from an empty list.
    auto answer = std::make_shared<std::pair<std::mutex, std::optional<List>>>();
    query.second(framework::Processing::ListCallback([answer](const List& found) {
      std::lock_guard<std::mutex> lock(answer->first);
      answer->second = found;
    }));
    drain();
    ASSERT_TRUE(testsupport::waitFor([&] {
      std::lock_guard<std::mutex> lock(answer->first);
      return answer->second.has_value();
    })) << query.first;
    std::lock_guard<std::mutex> lock(answer->first);
    bool foundOther = false, foundPlayer = false;
    for (const auto& e : *answer->second) {
      foundOther = foundOther || e == other;
      foundPlayer = foundPlayer || e == player;
    }
    // Without this check a query that returned nothing at all would pass as having skipped the
    // player.
    EXPECT_TRUE(foundOther) << query.first << " finds the other entity";
    EXPECT_FALSE(foundPlayer) << query.first << " skips the player";
  }

  // The player stays because it is excluded, the flag the assembly test checks; the other entity
  // shows that the clearing really took place.
  processing->removeAllEntitiesExceptExcluded();
  drain();
  frame();
  EXPECT_TRUE(listed(player));
  EXPECT_FALSE(listed(other));
}

}  // namespace
