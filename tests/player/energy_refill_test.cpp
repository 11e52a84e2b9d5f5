// The energy refill on an owner with a real inventory: an oil barrel is
// used when the fuel runs low in flight and when the drive finds the tank
// empty while the player tries to move; without a barrel only the question
// is asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "game/player/PlayerFlyComponent.h"
#include "game/player/RefillEnergyComponent.h"
#include "tests/items/InventoryComponentFixture.h"
#include "tests/player/DriveFixture.h"

namespace energy_refill_test {

using namespace itemstest;
using grelk::PlayerFlyComponent;
using grelk::RefillEnergyComponent;

// The tests drive the refill by two routes: messages sent to the owner, which tell of flight or an
// empty tank, and fuel reports sent over the processing bus. The refill asks the owner for a
// barrel and then has it used, and the energy comes back as an AddFuelMessage to the owner. The
// log watches these three messages, so tests without a drive can still read the energy given.
class EnergyRefill : public InventoryComponentFixture {
 protected:
  // The player: inventory, refill and, when asked, the drive, with the
  // barrels in the inventory.
  void makePlayer(std::uint32_t barrels, bool withDrive = false) {
    owner = makeEntity();
    owner->setSceneType(PLAYER);
    inventory = std::make_shared<InventoryComponent>(10, owner);
    refill = std::make_shared<RefillEnergyComponent>(owner);
    if (withDrive) {
      drive = std::make_shared<PlayerFlyComponent>(owner);
      owner->addComponent(drive);
    }
    owner->addComponent(refill);
    owner->addComponent(inventory);
    Gamestate::get().setPlayer(owner);
    log.watch<HasItemsInInventoryMessage>(owner, "owner");
    log.watch<UseItemOfTypeMessage>(owner, "owner");
    log.watch<fm::AddFuelMessage>(owner, "owner");
    addEntity(owner);
    if (barrels > 0) {
      // add returns how many barrels went in, so a partly filled inventory is caught here and not
      // as a wrong count later.
      ASSERT_EQ(inventory->getInventoryData()->add(barrels, ITEM_FUEL), barrels);
    }
    // Clears what the setup itself caused, so the counts in the tests start from zero.
    log.clear();
  }
  void dropHandles() override {
    // The handles this class adds go before the base class drops its own.
    refill.reset();
    drive.reset();
    InventoryComponentFixture::dropHandles();
  }

  std::uint32_t barrels() const { return inventory->getInventoryData()->countOfType(ITEM_FUEL); }
  void flying(bool flying) { owner->sendMessage(fm::FlyUsingFuelMessage(flying)); }
  void fuelReport(double current, double maximum) { processing->send(fm::FuelReportMessage(current, maximum)); }
  std::vector<double> fuelAdded() const {
    std::vector<double> out;
    for (const auto& m : log.of<fm::AddFuelMessage>("owner")) out.push_back(m.getAmount());
    return out;
  }

  std::shared_ptr<RefillEnergyComponent> refill;
  std::shared_ptr<PlayerFlyComponent> drive;
  player_test::TestPlayConditions conditions;
};

TEST_F(EnergyRefill, LowFuelInFlightUsesOneBarrelPerLowReport) {
  makePlayer(2);
  flying(true);
  // 25 of 150 is a share of 0.167, below a fifth. No drive is present to take up the 20 units, so
  // the test sends the next level itself: 45 is 0.3 and uses nothing, while 29 is 0.193 and uses
  // the second barrel.
  fuelReport(25.0, 150.0);
  EXPECT_EQ(barrels(), 1u);
  EXPECT_EQ(fuelAdded(), std::vector<double>{20.0});
  // The barrel's energy lifts the next report above a fifth: the second
  // barrel stays.
  fuelReport(45.0, 150.0);
  EXPECT_EQ(barrels(), 1u);
  // Still below a fifth: the next barrel.
  fuelReport(29.0, 150.0);
  EXPECT_EQ(barrels(), 0u);
  EXPECT_EQ(fuelAdded(), (std::vector<double>{20.0, 20.0}));
}

// Being low and using a barrel are separate results: 25 of 150 while walking sets the low state
// but leaves both barrels. The limit is strict, so 30 of 150 is not low.
struct ReportCase {
  const char* what;
  bool flying;
  double current;
  double maximum;
  std::uint32_t barrelsLeft;
  bool low;
};

class FuelReports : public EnergyRefill, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(FuelReports, RefillOnlyBelowAFifthWhileFlying) {
  const ReportCase& c = GetParam();
  makePlayer(2);
  flying(c.flying);
  fuelReport(c.current, c.maximum);
  EXPECT_EQ(barrels(), c.barrelsLeft) << c.what;
  EXPECT_EQ(refill->isLowFuel(), c.low) << c.what;
  // The two barrels at the start minus those left must equal the use messages, so a use that took
  // no barrel would show up.
  EXPECT_EQ(log.count<UseItemOfTypeMessage>("owner"), 2u - c.barrelsLeft) << c.what;
}

// The cases are named by index because the texts in what contain spaces, which GoogleTest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Reports, FuelReports,
    ::testing::Values(ReportCase{"low while flying", true, 25.0, 150.0, 1, true},
                      ReportCase{"low while walking", false, 25.0, 150.0, 2, true},
                      ReportCase{"exactly a fifth", true, 30.0, 150.0, 2, false},
                      ReportCase{"empty while flying", true, 0.0, 150.0, 1, true},
                      ReportCase{"plenty", true, 140.0, 150.0, 2, false},
                      // A store without capacity: no share, no division by it.
                      ReportCase{"no capacity", true, 0.0, 0.0, 2, false},
                      ReportCase{"negative capacity", true, -1.0, -5.0, 2, false}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(EnergyRefill, AnEmptyTankWhileMovingUsesABarrelOnTheGroundToo) {
  makePlayer(1);
  // Not flying rules out the low-fuel route, so the barrel can only be used because of the
  // OutOfFuelMessage.
  flying(false);
  owner->sendMessage(fm::OutOfFuelMessage());
  EXPECT_EQ(barrels(), 0u);
  EXPECT_EQ(fuelAdded(), std::vector<double>{20.0});
}

TEST_F(EnergyRefill, WithoutABarrelOnlyTheQuestionIsAsked) {
  makePlayer(0);
  flying(true);
  fuelReport(10.0, 150.0);
  fuelReport(9.0, 150.0);
  owner->sendMessage(fm::OutOfFuelMessage());
  const auto questions = log.of<HasItemsInInventoryMessage>("owner");
  // Two low reports and one empty-tank message make three questions. A missing barrel is not
  // remembered, so one picked up later can be found at the next trigger.
  ASSERT_EQ(questions.size(), 3u);
  for (const auto& question : questions) EXPECT_EQ(question.getItemType(), ITEM_FUEL);
  EXPECT_EQ(log.count<UseItemOfTypeMessage>("owner"), 0u);
  EXPECT_TRUE(fuelAdded().empty());
}

// With no inventory on the owner, nothing answers the question, and that must count as having no
// barrel.
TEST_F(EnergyRefill, WithoutAnInventoryNothingIsUsed) {
  owner = makeEntity();
  refill = std::make_shared<RefillEnergyComponent>(owner);
  owner->addComponent(refill);
  log.watch<UseItemOfTypeMessage>(owner, "owner");
  addEntity(owner);
  flying(true);
  fuelReport(1.0, 150.0);
  owner->sendMessage(fm::OutOfFuelMessage());
  EXPECT_EQ(log.count<UseItemOfTypeMessage>("owner"), 0u);
}

TEST_F(EnergyRefill, TheDriveFindingItsTankEmptyIsRefilledFromTheInventory) {
  makePlayer(1, true);
  // Adding the negative of the current level empties the tank exactly. The handler is called
  // directly, so this amount does not go through the owner's log.
  drive->onAddFuel(fm::AddFuelMessage(-drive->getCurrentFuel()));
  owner->sendMessage(fm::StandingMessage(true));
  owner->sendMessage(fm::MoveForwardMessage(1.0));
  frame();
  EXPECT_EQ(barrels(), 0u);
  // Exactly 20, because no strength was reported and the regain rate is therefore still zero.
  EXPECT_EQ(drive->getCurrentFuel(), 20.0);
}

TEST_F(EnergyRefill, ABarrelUsedForAnEmptyTankLiftsOffInTheSameFrame) {
  makePlayer(1, true);
  drive->onAddFuel(fm::AddFuelMessage(-drive->getCurrentFuel()));
  // The player must be off the ground before up is pressed: on the ground it would be a jump, and
  // the input would not be kept for the frame.
  owner->sendMessage(fm::StandingMessage(false));
  owner->sendMessage(fm::MoveUpMessage(1.0));
  frame();
  EXPECT_EQ(barrels(), 0u);
  // One frame both finds the tank empty and lifts off, so the drive has to look at the fuel again
  // after its request instead of relying on the level it read before.
  EXPECT_TRUE(drive->isFlying());
}

TEST_F(EnergyRefill, LowFuelInFlightIsToppedUpFromTheDrivesOwnReports) {
  makePlayer(2, true);
  owner->sendMessage(fm::StrengthReportMessage(1.0, 2.0));
  // Brings the tank to 25 whatever it started with: from 100 the amount added is -75.
  drive->onAddFuel(fm::AddFuelMessage(25.0 - drive->getCurrentFuel()));
  owner->sendMessage(fm::StandingMessage(false));
  owner->sendMessage(fm::MoveUpMessage(1.0));
  frame();
  ASSERT_TRUE(drive->isFlying());
  // The take-off says the player flies before the frame's first fuel
  // report, which finds 25 of 150: one barrel goes, and the next report
  // finds 45, above a fifth.
  EXPECT_EQ(barrels(), 1u);
  // The rates are 0.4 and 25 here, but the drive's first frame has a step of zero, so the result
  // is just 25 + 20.
  EXPECT_NEAR(drive->getCurrentFuel(), 45.0, 1e-9);
}

}  // namespace energy_refill_test
