// Each grelk that dies explodes once, however many killing hits reach it
// before the Processing has removed it; the mine first leaves the bomb gun's
// ingredients behind; the main grelk has no death of its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/messages/catalogue/HealthMessages.h"
#include "game/creatures/grelks/MainGrelk.h"
#include "game/creatures/grelks/MineGrelk.h"
#include "game/creatures/grelks/RotorGrelk.h"
#include "game/creatures/grelks/RotorGrelkHouse.h"
#include "game/items/InventoryEntity.h"
#include "tests/creatures/grelks/GrelkTestSupport.h"

namespace grelk_deaths_test {

using grelkstest::Vector4d;
namespace m = framework::messages;

class GrelkDeaths : public grelkstest::GrelkScene {};

TEST_F(GrelkDeaths, EachGrelkExplodesOnceWhateverNumberOfKillingHitsReachesIt) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<framework::Entity>(const Vector4d&)> make;
    double radius;
  };
  const Case cases[] = {
      {"rotor grelk", [](const Vector4d& at) { return std::make_shared<grelk::RotorGrelk>(at, 20.0); }, 1.0},
      {"mine grelk", [](const Vector4d& at) { return std::make_shared<grelk::MineGrelk>(at); }, 1.0},
      {"rotor grelk house", [](const Vector4d& at) { return std::make_shared<grelk::RotorGrelkHouse>(at); }, 2.0},
  };
  double x = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 40.0;
    auto grelk = c.make(Vector4d(x, 7.5, 0.0, 0.0));
    log.watch<m::DestroyedMessage>(grelk, c.what);
    bring(grelk);
    const Vector4d at = grelk->getPosition();
    // Sent from this thread as the physics step sends them, all before the
    // next frame: a kill, a heal that brings it back above 0, another kill,
    // and a hit on the empty health (which asks for its removal).
    grelk->sendMessage(m::DamageMessage(1e9, nullptr));
    grelk->sendMessage(m::HealMessage(10.0));
    grelk->sendMessage(m::DamageMessage(1e9, nullptr));
    grelk->sendMessage(m::DamageMessage(1e9, nullptr));
    frame();
    EXPECT_FALSE(listed(grelk));
    EXPECT_EQ(1u, blastsAt(at));
    for (const auto& x : blasts()) {
      if (x->getPosition().distance(at) > 1e-9) continue;
      EXPECT_EQ(c.radius, x->getRadius());
      EXPECT_EQ(grelk::explosionTypeExplosion1(), x->getType());
    }
    const bool isMine = std::dynamic_pointer_cast<grelk::MineGrelk>(grelk) != nullptr;
    EXPECT_EQ(isMine ? 1u : 0u, log.count<m::DestroyedMessage>(c.what));
  }
  // The mine's ingredients lie where it was.
  frame();
  EXPECT_FALSE(entitiesOf<grelk::InventoryEntity>().empty()) << "the bomb gun's ingredients";
}

TEST_F(GrelkDeaths, AMainGrelkAtZeroHealthStaysUntilItIsHitAgainAndNeverExplodes) {
  auto mainGrelk = bring(std::make_shared<grelk::MainGrelk>(Vector4d(0.0, 1.0, 0.0, 0.0), processing));
  mainGrelk->sendMessage(m::DamageMessage(100.0, nullptr));
  frame();
  EXPECT_TRUE(listed(mainGrelk)) << "health exactly 0";
  mainGrelk->sendMessage(m::DamageMessage(1.0, nullptr));
  frame();
  EXPECT_FALSE(listed(mainGrelk));
  EXPECT_TRUE(entitiesOf<grelk::Explosion>().empty());
}

}  // namespace grelk_deaths_test
