#pragma once
// The player's drive: turns the seven movement inputs (106 to 112) into
// walking, jumping and flying, and keeps the fuel that flying burns. It
// never moves the body itself: it sends friction (99), gravity (133), the
// jump push (114) and one move per frame (113 walking, 44 flying) to its
// owner, whose physics body carries them out.
//
// Each frame: fuel used up while movement is asked for asks for a refill
// (131); up held with fuel takes off, and once a flight move went out any
// held direction keeps flying until the body stands again; otherwise normal
// gravity. The frame tells the owner whether the player flies on fuel (130)
// and reports the fuel through the Processing (30 for the refill and the
// hints, 31 after each burn or gain for the HUD).
//
// In: the body's velocity (94) and standing reports (132) from the physics
// step, the strength (26) and maximum flying speed (29) from their
// components, energy from food (38), the refill when play starts (8).
//
// Threads: the handlers run on their senders' threads (window events, the
// physics step, the components' frames), the frame on "ProcessingWorker",
// save and load on the World thread. Flags, inputs and the speed are
// atomics; the fuel, the strength and the level sit behind one small lock,
// the velocity behind another; no lock is held while a message is sent.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Component.h"
#include "framework/components/ExperienceLevels.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/player/DriveTimeStep.h"
#include "game/player/FuelTank.h"

namespace grelk {

class PlayerFlyComponent : public framework::component::Component {
 public:
  // Units per second, before the speed factor.
  static constexpr double kWalkingSpeed = 3.0;
  // The walking speed closes this share of the gap to the speed each frame.
  static constexpr double kWalkingSmoothing = 0.3333333333333333;
  static constexpr double kJumpPush = 5.0;
  static constexpr double kNormalGravity = -10.0;
  // The body's friction when no key moves it (the keys' release sets it too).
  static constexpr double kStopFriction = 5.0;

  explicit PlayerFlyComponent(const std::shared_ptr<framework::Entity>& owner);
  ~PlayerFlyComponent() override;

  // The thirteen subscriptions on the owner.
  void init() override;
  // One frame of the drive.
  void update() override;
  // Under the prefix: "IsFlying", "MaxFuel", "CurrentFuel", "StrengthMax",
  // "CurrentStrength", "FuelIncreaseValue", "FuelDecreaseValue", and the
  // level at prefix/MaxSpeed/CurrentXPLevel.
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  // The same keys; a missing key keeps the value. A value the rules cannot
  // use (not a number, a maximum fuel or strength maximum that is not
  // positive, a negative rate) keeps it too, with a "[warn ] " line.
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  void onVelocity(const framework::messages::VelocityReportMessage& message);
  void onMaxSpeed(const framework::messages::MaxSpeedMessage& message);
  void onStanding(const framework::messages::StandingMessage& message);
  void onStrength(const framework::messages::StrengthReportMessage& message);
  void onAddFuel(const framework::messages::AddFuelMessage& message);
  void onMoveForward(const framework::messages::MoveForwardMessage& message);
  void onMoveBackward(const framework::messages::MoveBackwardMessage& message);
  void onMoveLeft(const framework::messages::MoveLeftMessage& message);
  void onMoveRight(const framework::messages::MoveRightMessage& message);
  void onMoveUp(const framework::messages::MoveUpMessage& message);
  void onMoveDown(const framework::messages::MoveDownMessage& message);
  void onSpeedFactor(const framework::messages::MoveSpeedFactorMessage& message);
  void refillFuel(const framework::messages::RefillFuelMessage& message);

  // Pushes the body up (114).
  void jump();
  void setFlying(bool flying);
  // A fuel step, then the HUD's report (31).
  void gainFuel(double seconds);
  void burnFuel(double seconds);

  double getCurrentFuel() const;
  double getMaxFuel() const;
  FuelTank getFuelTank() const;
  double getStrengthMax() const;
  double getCurrentStrength() const;
  std::int32_t getLevel() const;
  double getMaxSpeed() const { return m_MaxSpeed.load(); }
  bool isFlying() const { return m_IsFlying.load(); }
  bool isStanding() const { return m_IsStanding.load(); }
  bool hasTakenOff() const { return m_HasTakenOff.load(); }
  framework::messages::MoveInput getMoveInputs() const;
  framework::Vector4d getVelocity() const;

 private:
  enum Input { kForward, kBackward, kLeft, kRight, kUp, kDown, kSpeedFactor, kInputCount };

  void setInput(Input input, double value) { m_MoveInputs[input].store(value); }
  // Regains unless the store is above its maximum; true when it did.
  bool gainFuelUnlessOverfull(double seconds);
  // One change of the tank under its lock; when the step made one (true),
  // the HUD's report follows.
  bool stepFuel(const std::function<bool(FuelTank&)>& step);
  void reportFuel();
  void reportFuelBar(const FuelTank& tank);
  void sendGravity(bool on);

  mutable std::mutex m_VelocityLock;
  framework::Vector4d m_Velocity;
  std::array<std::atomic<double>, kInputCount> m_MoveInputs;
  std::atomic<bool> m_IsFlying{false};
  std::atomic<bool> m_IsStanding{false};
  std::atomic<bool> m_HasTakenOff{false};
  // A walking frame took the friction off; the first frame without a key
  // held puts it back.
  std::atomic<bool> m_WalkFrictionOff{false};
  DriveTimeStep m_TimeStep;
  // Guards the tank, the strength and the level table.
  mutable std::mutex m_FuelLock;
  FuelTank m_Tank;
  double m_StrengthMax = 0.0;
  double m_CurrentStrength = 0.0;
  std::atomic<double> m_MaxSpeed{0.0};
  framework::component::ExperienceLevels m_Levels;
};

}  // namespace grelk
