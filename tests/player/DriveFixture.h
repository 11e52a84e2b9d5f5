#pragma once
// The player's drive on a plain owner entity of a started Processing, with
// the program clock stood still: the owner records what the drive asks of
// its body (nothing moves it), the bus what it reports. The test plays the
// physics side (standing, velocity), the keys (the movement inputs) and the
// strength and speed components (their reports), and decides whether play
// is in a menu and whether the video capture option is on.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/player/PlayConditions.h"
#include "game/player/PlayerFlyComponent.h"
#include "tests/components/ComponentTestSupport.h"

namespace player_test {

namespace fm = framework::messages;
using framework::Vector4d;

// The answers the drive reads while a test runs; the game's are put back
// after it.
class TestPlayConditions {
 public:
  TestPlayConditions() {
    auto inMenu = m_InMenu;
    auto videoCapture = m_VideoCapture;
    m_Previous = grelk::setPlayConditions(
        {[inMenu] { return inMenu->load(); }, [videoCapture] { return videoCapture->load(); }});
  }
  ~TestPlayConditions() { grelk::setPlayConditions(m_Previous); }
  TestPlayConditions(const TestPlayConditions&) = delete;
  TestPlayConditions& operator=(const TestPlayConditions&) = delete;

  void setInMenu(bool inMenu) { m_InMenu->store(inMenu); }
  void setVideoCapture(bool on) { m_VideoCapture->store(on); }

 private:
  std::shared_ptr<std::atomic<bool>> m_InMenu = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> m_VideoCapture = std::make_shared<std::atomic<bool>>(false);
  grelk::PlayConditions m_Previous;
};

class DriveFixture : public components_test::ComponentFixture {
 protected:
  // The owner with its drive, watched, brought up by a frame at the start
  // time; extra components join it first.
  void makeDriver(const std::vector<std::shared_ptr<framework::component::Component>>& extra = {}) {
    owner = makeEntity();
    drive = std::make_shared<grelk::PlayerFlyComponent>(owner);
    owner->addComponent(drive);
    for (const auto& component : extra) owner->addComponent(component);
    watch();
    addEntity(owner);
    // A frame at the start time: the drive's clock runs from here.
    frame();
    log.clear();
  }
  void dropHandles() override {
    drive.reset();
    owner.reset();
  }

  void watch() {
    log.watchEach<fm::OutOfFuelMessage, fm::GravityMessage, fm::FlyUsingFuelMessage, fm::FlyMoveMessage,
                  fm::FrictionMessage, fm::WalkMoveMessage, fm::PushMessage>(owner, "owner");
    log.watchEach<fm::FuelReportMessage, fm::PlayerFuelMessage>(processing->getDispatcher(), "bus");
  }

  // What the other parts of the game tell the drive.
  template <class M>
  void input(double value) {
    owner->sendMessage(M(value));
  }
  void stand(bool standing) { owner->sendMessage(fm::StandingMessage(standing)); }
  void strength(double current, double maximum) { owner->sendMessage(fm::StrengthReportMessage(current, maximum)); }
  void maxSpeed(double speed) { owner->sendMessage(fm::MaxSpeedMessage(speed)); }
  void velocity(const Vector4d& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    owner->sendMessage(fm::VelocityReportMessage(length, length > 0.0 ? v / length : Vector4d()));
  }
  void addFuel(double amount) { owner->sendMessage(fm::AddFuelMessage(amount)); }
  // The fuel brought to exactly this much.
  void setFuel(double fuel) { addFuel(fuel - drive->getCurrentFuel()); }
  // Up pressed in the air, then a frame: the drive takes off.
  void takeOff(double seconds) {
    stand(false);
    input<fm::MoveUpMessage>(1.0);
    frameAt(seconds);
  }

  // Fuel reports of one kind, as (current, maximum).
  template <class M>
  std::vector<std::pair<double, double>> fuelReports() const {
    std::vector<std::pair<double, double>> out;
    for (const auto& m : log.of<M>("bus")) out.emplace_back(m.getValue(), m.getMaximum());
    return out;
  }
  std::vector<bool> flyingReports() const {
    std::vector<bool> out;
    for (const auto& m : log.of<fm::FlyUsingFuelMessage>("owner")) out.push_back(m.isFlying());
    return out;
  }
  // The gravity of each gravity message, as the body would take it.
  std::vector<Vector4d> gravities() const {
    std::vector<Vector4d> out;
    for (const auto& m : log.of<fm::GravityMessage>("owner")) out.push_back(m.getScaledVector());
    return out;
  }

  TestPlayConditions conditions;
  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<grelk::PlayerFlyComponent> drive;
};

}  // namespace player_test
