// The grelks' kinds: what their saved records bring back ("Mass",
// "CreatedRotorGrelks"), what a damaged saved value does, and which of them
// are made by their scene type.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "framework/data/DataMap.h"
#include "game/creatures/grelks/MainGrelk.h"
#include "game/creatures/grelks/MineGrelk.h"
#include "game/creatures/grelks/RegisterGrelks.h"
#include "game/creatures/grelks/RotorGrelk.h"
#include "game/creatures/grelks/RotorGrelkHouse.h"
#include "game/entities/SceneType.h"
#include "game/saving/EntityKinds.h"
#include "game/saving/EntityRecord.h"
#include "tests/creatures/grelks/GrelkTestSupport.h"
#include "tests/support/LogCapture.h"

namespace grelk_kinds_test {

using grelkstest::Vector4d;

// Registers the grelk kinds for each test and saves through a WorldSave, so a test sees both the
// written keys and the entity made from them. Members are destroyed in reverse order, so the saver
// goes before the kinds it was declared after.
class GrelkKinds : public grelkstest::GrelkScene {
 protected:
  // Writes the entity under "Entity_0" and reads the same map back at once. The map stays with the
  // caller, who can check single keys; each call gets an empty one, since the prefix is reused and
  // keys of an earlier record could remain.
  std::shared_ptr<framework::Entity> saveAndLoad(const std::shared_ptr<framework::Entity>& entity,
                                                 std::shared_ptr<framework::data::DataMap>& map) {
    saver.saveEntity("Entity_0", entity, map);
    std::shared_ptr<framework::Processing> owner = processing;
    return saver.loadEntity("Entity_0", map, owner);
  }

  grelk::InstalledEntityKinds kinds{grelk::makeEntityKinds({&grelk::registerGrelkKinds})};
  grelk::WorldSave saver{false};
};

TEST_F(GrelkKinds, SavedGrelksComeBackAsTheirKind) {
  // A hanging rotor grelk writes its mass and comes back free.
  auto hanging = std::make_shared<grelk::RotorGrelk>(Vector4d(1.0, 9.5, 2.0, 0.0), 0.0);
  auto map = components_test::emptyMap();
  auto rotor = std::dynamic_pointer_cast<grelk::RotorGrelk>(saveAndLoad(hanging, map));
  ASSERT_NE(nullptr, rotor);
  // The record really holds 0, so the free mass comes from loading through the saver.
  // RotorGrelk::load called directly keeps a saved 0, as the "no mass" case below shows.
  EXPECT_EQ(0.0, map->get<double>("Entity_0/Mass"));
  EXPECT_EQ(grelk::RotorGrelk::kFreeMass, rotor->getMass());
  EXPECT_EQ(Vector4d(1.0, 9.5, 2.0, 0.0), rotor->getPosition());

  // A house that made its grelks makes none again.
  auto house = bring(std::make_shared<grelk::RotorGrelkHouse>(Vector4d(40.0, 0.0, 0.0, 0.0)));
  // Without this the house would save a false flag, and the checks after the load would test
  // nothing.
  ASSERT_TRUE(house->hasCreatedRotorGrelks());
  map = components_test::emptyMap();
  auto loadedHouse = std::dynamic_pointer_cast<grelk::RotorGrelkHouse>(saveAndLoad(house, map));
  ASSERT_NE(nullptr, loadedHouse);
  EXPECT_TRUE(map->get<bool>("Entity_0/CreatedRotorGrelks"));
  EXPECT_TRUE(loadedHouse->hasCreatedRotorGrelks());

  map = components_test::emptyMap();
  auto mine = saveAndLoad(std::make_shared<grelk::MineGrelk>(Vector4d(3.0, 0.2, 0.0, 0.0)), map);
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<grelk::MineGrelk>(mine));

  // A main grelk's record brings nothing back.
  map = components_test::emptyMap();
  EXPECT_EQ(nullptr, saveAndLoad(std::make_shared<grelk::MainGrelk>(Vector4d(), nullptr), map));
}

TEST_F(GrelkKinds, OnlyTheMineGrelkIsMadeByItsSceneType) {
  // The registry holds all the grelk kinds here, yet a null result for the other three is right:
  // rotor grelks and houses are made from saved records, not from a bare type.
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<grelk::MineGrelk>(kinds.kinds()->make(grelk::GRELK_MINE_BOMB, {})));
  for (unsigned type : {grelk::ROTOR_GRELK, grelk::MAIN_GRELK, grelk::ROTOR_GRELK_HOUSE})
    EXPECT_EQ(nullptr, kinds.kinds()->make(type, {})) << type;
}

TEST_F(GrelkKinds, ASavedMassThatIsNoUsableMassIsRefusedWithAWarning) {
  struct Case {
    const char* what;
    framework::data::DataValue value;
    double mass;  // after the load
    bool warns;
  };
  // A fresh rotor grelk has mass 20, so 20 with a warning means the saved value was refused. The
  // integer 5 is refused too, although 5.0 would be a usable mass: the value must be stored as a
  // double.
  const Case cases[] = {
      {"a mass", 7.5, 7.5, false},
      {"no mass", 0.0, 0.0, false},
      {"negative", -1.0, 20.0, true},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 20.0, true},
      {"infinite", std::numeric_limits<double>::infinity(), 20.0, true},
      {"another type", std::int32_t{5}, 20.0, true},
      {"a text", std::string("heavy"), 20.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LogCapture capture;
    auto map = components_test::emptyMap();
    map->set("R/Mass", c.value);
    auto rotor = grelk::createRotorGrelk(Vector4d());
    // A refused mass does not fail the load; it still returns true.
    EXPECT_TRUE(rotor->load("R", map));
    EXPECT_EQ(c.mass, rotor->getMass());
    EXPECT_EQ(c.warns ? 1u : 0u, capture.count("[warn ] "));
  }
  // A flag of another type leaves the house's as it was.
  testsupport::LogCapture capture;
  auto map = components_test::emptyMap();
  // Converted to a flag, 1 would read as true, so a flag that stays false shows that no conversion
  // takes place.
  map->set("H/CreatedRotorGrelks", std::int32_t{1});
  auto house = std::make_shared<grelk::RotorGrelkHouse>(Vector4d());
  house->load("H", map);
  EXPECT_FALSE(house->hasCreatedRotorGrelks());
  EXPECT_EQ(1u, capture.count("[warn ] "));
}

}  // namespace grelk_kinds_test
