/*
 * Turns the latest movement inputs into one walking or flying decision per frame and keeps the
 * fuel that limits flying. Message handlers store inputs, velocity, speed and strength as they
 * arrive, and update() reads them later on its own thread. A frame settles fuel, then gravity and
 * the flying flag, then the move, and regains fuel last, each step building on the one before. The
 * frame's fuel changes go through stepFuel(), which alters the tank under its lock and reports a
 * copy after release. A standing report ends a flight between frames.
 */
#include "game/player/PlayerFlyComponent.h"

#include <cmath>

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/SavedValues.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "game/player/PlayConditions.h"

namespace grelk {

namespace fm = framework::messages;
using framework::Vector4d;
using framework::component::connectWeakly;

// The speed factor multiplies every move's speed, so it starts at 1: left at 0 like the other
// inputs, it would hold the player still until a factor message came.
PlayerFlyComponent::PlayerFlyComponent(const std::shared_ptr<framework::Entity>& owner) : Component(owner) {
  for (auto& input : m_MoveInputs) input.store(0.0);
  m_MoveInputs[kSpeedFactor].store(1.0);
}

PlayerFlyComponent::~PlayerFlyComponent() = default;

// Inputs, velocity and strength reach the component only through these subscriptions; until they
// are made, the frame works with the start values.
void PlayerFlyComponent::init() {
  connectWeakly(*this, &PlayerFlyComponent::onVelocity);
  connectWeakly(*this, &PlayerFlyComponent::onMaxSpeed);
  connectWeakly(*this, &PlayerFlyComponent::onStanding);
  connectWeakly(*this, &PlayerFlyComponent::onStrength);
  connectWeakly(*this, &PlayerFlyComponent::onAddFuel);
  connectWeakly(*this, &PlayerFlyComponent::onMoveForward);
  connectWeakly(*this, &PlayerFlyComponent::onMoveBackward);
  connectWeakly(*this, &PlayerFlyComponent::onMoveLeft);
  connectWeakly(*this, &PlayerFlyComponent::onMoveRight);
  connectWeakly(*this, &PlayerFlyComponent::onMoveUp);
  connectWeakly(*this, &PlayerFlyComponent::onMoveDown);
  connectWeakly(*this, &PlayerFlyComponent::onSpeedFactor);
  connectWeakly(*this, &PlayerFlyComponent::refillFuel);
}

// ---------------------------------------------------------------- the frame

void PlayerFlyComponent::update() {
  const double now = framework::getElapsedSeconds();
  if (isPlayLeftForMenu()) {
    // Menu time is no flight time: the next frame counts from here.
    m_TimeStep.holdAt(now);
    return;
  }
  // One step length serves the burn, the move and the regain, so all three cover the same stretch
  // of time.
  const double seconds = m_TimeStep.next(now);

  const fm::MoveInput input = getMoveInputs();
  // Up and down held together cancel: 1 - 1 gives 0, yet moving stays true. After take-off that
  // hovers without gravity; before it, it falls to the last branch and cannot lift off.
  const double vertical = input.up - input.down;
  const bool moving = input.forward != 0.0 || input.backward != 0.0 || input.left != 0.0 || input.right != 0.0 ||
                      input.up != 0.0 || input.down != 0.0;

  // The refill answers inside the send, so the fuel is looked at again.
  if ((vertical > 0.0 || moving) && !getFuelTank().hasFuel()) sendMessage(fm::OutOfFuelMessage());
  // This answer holds for the rest of the frame: a burn that empties the tank below still gets its
  // flight move, and the next frame sees the empty tank.
  const bool hasFuel = getFuelTank().hasFuel();

  if (vertical > 0.0 && hasFuel) {
    setFlying(true);
    sendGravity(false);
  } else if (m_HasTakenOff.load() && moving && hasFuel) {
    setFlying(true);
    // Going down keeps whatever gravity the body had.
    if (vertical == 0.0) sendGravity(false);
  } else {
    // Sent in every frame that does not fly, so running dry in mid-air brings gravity back even
    // while keys are held.
    sendGravity(true);
    reportFuel();
    m_IsFlying.store(false);
    sendMessage(fm::FlyUsingFuelMessage(false));
  }

  // Read again instead of reusing the branch's result, because a standing report on the physics
  // thread may have ended the flight since; such a frame walks if a key is held.
  const bool flying = m_IsFlying.load();
  const double speed = (flying ? m_MaxSpeed.load() : kWalkingSpeed) * input.speed;
  if (flying && hasFuel) {
    if (!isVideoCaptureMode()) burnFuel(seconds);
    reportFuel();
    sendMessage(fm::FlyMoveMessage(0.0, speed, seconds, input, m_IsStanding.load(), flying));
    // Set only after a flight move went out. From then on sideways input alone keeps the flight
    // going, until onStanding() clears the flag.
    m_HasTakenOff.store(true);
  } else if (moving) {
    m_WalkFrictionOff.store(true);
    sendMessage(fm::FrictionMessage(0.0, Vector4d(0.0, 1.0, 0.0, 0.0)));
    // Only x and z count, so falling is not taken for walking speed. From rest with factor 1 the
    // target is 0 + (3 - 0) / 3 = 1; once the body moves at 1, the next is 1 + 2 / 3, about 1.67.
    // The approach evens out starts and also slows a body that is too fast.
    const Vector4d velocity = getVelocity();
    const double horizontal = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    const double target = horizontal + (speed - horizontal) * kWalkingSmoothing;
    sendMessage(fm::WalkMoveMessage(target, speed, seconds, input, m_IsStanding.load(), flying));
  }

  // A key let go while this frame still walked has its friction sent before
  // the frame's own (they come from different threads), which would leave
  // the body sliding without friction for good: the first frame with no key
  // held stops it again.
  if (!moving && !flying && m_WalkFrictionOff.exchange(false)) {
    // The exchange clears the flag as it reads it, so the friction goes out once after a walk and
    // not in every idle frame.
    sendMessage(fm::FrictionMessage(kStopFriction, Vector4d(0.0, 1.0, 0.0, 0.0)));
  }

  // Flying frames regain too, so what a flight costs is the burn less this gain.
  if (gainFuelUnlessOverfull(seconds)) reportFuel();
}

// Up is positive y, hence the negative value for normal gravity.
void PlayerFlyComponent::sendGravity(bool on) {
  if (on) {
    sendMessage(fm::GravityMessage(1.0, Vector4d(0.0, kNormalGravity, 0.0, 0.0)));
  } else {
    sendMessage(fm::GravityMessage(0.0, Vector4d()));
  }
}

void PlayerFlyComponent::jump() { sendMessage(fm::PushMessage(1.0, Vector4d(0.0, kJumpPush, 0.0, 0.0))); }

// Announces the state on every call, changed or not, and leaves gravity and the take-off flag to
// the caller.
void PlayerFlyComponent::setFlying(bool flying) {
  m_IsFlying.store(flying);
  sendMessage(fm::FlyUsingFuelMessage(flying));
}

// ---------------------------------------------------------------- fuel

void PlayerFlyComponent::gainFuel(double seconds) {
  stepFuel([seconds](FuelTank& tank) {
    tank.gain(seconds);
    return true;
  });
}

// A declined step returns false and sends no report, so fuel above the maximum is left for flying
// to use up.
bool PlayerFlyComponent::gainFuelUnlessOverfull(double seconds) {
  return stepFuel([seconds](FuelTank& tank) {
    if (tank.isOverfull()) return false;
    tank.gain(seconds);
    return true;
  });
}

void PlayerFlyComponent::burnFuel(double seconds) {
  stepFuel([seconds](FuelTank& tank) {
    tank.burn(seconds);
    return true;
  });
}

// The step runs with m_FuelLock held, and the mutex is not recursive: a step must touch only the
// tank it is given and never call getFuelTank() or another locking method. The copy lets the
// report go out after release and show the values of this very step.
bool PlayerFlyComponent::stepFuel(const std::function<bool(FuelTank&)>& step) {
  FuelTank tank;
  {
    std::lock_guard<std::mutex> lock(m_FuelLock);
    if (!step(m_Tank)) return false;
    tank = m_Tank;
  }
  reportFuelBar(tank);
  return true;
}

// Takes current and maximum in one locked copy, so the pair belongs together.
void PlayerFlyComponent::reportFuel() {
  const FuelTank tank = getFuelTank();
  sendToProcessing(fm::FuelReportMessage(tank.current, tank.maximum));
}

void PlayerFlyComponent::reportFuelBar(const FuelTank& tank) {
  sendToProcessing(fm::PlayerFuelMessage(tank.current, tank.maximum));
}

// Sets the store to the maximum instead of adding to it. The lock must be released before
// reportFuel(), which takes it again through getFuelTank().
void PlayerFlyComponent::refillFuel(const fm::RefillFuelMessage&) {
  {
    std::lock_guard<std::mutex> lock(m_FuelLock);
    m_Tank.current = m_Tank.maximum;
  }
  reportFuel();
}

// The sum is not capped: 90 of 100 plus 30 gives 120, and the frame's regain pauses until flying
// brings it down. No report goes out here; the next frame's carries the new amount.
void PlayerFlyComponent::onAddFuel(const fm::AddFuelMessage& message) {
  const double amount = message.getAmount();
  // A number that is none would stay in the store for good.
  if (!std::isfinite(amount)) return;
  std::lock_guard<std::mutex> lock(m_FuelLock);
  m_Tank.current += amount;
}

// The fuel rates follow the strength maximum; the current value is only kept for saving and for
// its getter.
void PlayerFlyComponent::onStrength(const fm::StrengthReportMessage& message) {
  std::lock_guard<std::mutex> lock(m_FuelLock);
  m_CurrentStrength = message.getValue();
  // The strength levels never report a maximum of 0 or less; should one
  // come, the rates stay as they were rather than divide by it.
  if (m_Tank.setRatesFromStrength(message.getMaximum())) m_StrengthMax = message.getMaximum();
}

// ---------------------------------------------------------------- reports and inputs

void PlayerFlyComponent::onVelocity(const fm::VelocityReportMessage& message) {
  // The components are stored under one lock so that a reader never mixes two reports.
  const Vector4d velocity = message.getScaledVector();
  std::lock_guard<std::mutex> lock(m_VelocityLock);
  m_Velocity = velocity;
}

// The speed is 0 until the first report, so a flight before it has no speed.
void PlayerFlyComponent::onMaxSpeed(const fm::MaxSpeedMessage& message) {
  // A speed that is no number would put none into the body's velocity.
  if (std::isfinite(message.getAmount())) m_MaxSpeed.store(message.getAmount());
}

// The stored up input is left alone: if it is still held, the next frame takes off again.
void PlayerFlyComponent::onStanding(const fm::StandingMessage& message) {
  m_IsStanding.store(message.isStanding());
  if (!message.isStanding()) return;
  m_HasTakenOff.store(false);
  m_IsFlying.store(false);
  sendMessage(fm::FlyUsingFuelMessage(false));
}

// As in the handlers below, the value stays until the next message replaces it, so a held key
// needs no repeats.
void PlayerFlyComponent::onMoveForward(const fm::MoveForwardMessage& message) {
  setInput(kForward, message.getValue());
}

void PlayerFlyComponent::onMoveBackward(const fm::MoveBackwardMessage& message) {
  setInput(kBackward, message.getValue());
}

void PlayerFlyComponent::onMoveLeft(const fm::MoveLeftMessage& message) { setInput(kLeft, message.getValue()); }

void PlayerFlyComponent::onMoveRight(const fm::MoveRightMessage& message) { setInput(kRight, message.getValue()); }

void PlayerFlyComponent::onMoveUp(const fm::MoveUpMessage& message) {
  // Up pressed on the ground is a jump and is not kept, so it cannot start
  // a flight; in the air it is kept, and a release always clears it.
  if (message.getValue() != 0.0 && m_IsStanding.load()) {
    jump();
    return;
  }
  setInput(kUp, message.getValue());
}

void PlayerFlyComponent::onMoveDown(const fm::MoveDownMessage& message) { setInput(kDown, message.getValue()); }

void PlayerFlyComponent::onSpeedFactor(const fm::MoveSpeedFactorMessage& message) {
  setInput(kSpeedFactor, message.getValue());
}

// ---------------------------------------------------------------- saving

bool PlayerFlyComponent::save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  if (!map) return false;
  std::lock_guard<std::mutex> lock(m_FuelLock);
  map->setKey(prefix, "IsFlying", m_IsFlying.load());
  map->setKey(prefix, "MaxFuel", m_Tank.maximum);
  map->setKey(prefix, "CurrentFuel", m_Tank.current);
  map->setKey(prefix, "StrengthMax", m_StrengthMax);
  map->setKey(prefix, "CurrentStrength", m_CurrentStrength);
  map->setKey(prefix, "FuelIncreaseValue", m_Tank.regainRate);
  map->setKey(prefix, "FuelDecreaseValue", m_Tank.burnRate);
  // "MaxSpeed" is the prefix for the level here. The flying speed itself is not saved; it arrives
  // by message.
  m_Levels.save(framework::data::makeKey(prefix, "MaxSpeed"), *map);
  return true;
}

bool PlayerFlyComponent::load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  using namespace framework::component;
  if (!map) return false;
  // The loader fills a plain bool, so the atomic flag goes through a local that starts with the
  // present value and keeps it if the key is missing.
  bool flying = m_IsFlying.load();
  loadBool(*map, prefix, "IsFlying", flying);
  m_IsFlying.store(flying);
  std::lock_guard<std::mutex> lock(m_FuelLock);
  // Current fuel may be any finite number, so a store above its maximum survives saving. The
  // maxima exclude 0, while a rate of 0 is allowed. The rates are taken as saved, not worked out
  // from the loaded strength maximum.
  loadFiniteDoubleAbove(*map, prefix, "MaxFuel", m_Tank.maximum, 0.0);
  loadFiniteDouble(*map, prefix, "CurrentFuel", m_Tank.current);
  loadFiniteDoubleAbove(*map, prefix, "StrengthMax", m_StrengthMax, 0.0);
  loadFiniteDouble(*map, prefix, "CurrentStrength", m_CurrentStrength);
  loadFiniteDoubleAtLeast(*map, prefix, "FuelIncreaseValue", m_Tank.regainRate, 0.0);
  loadFiniteDoubleAtLeast(*map, prefix, "FuelDecreaseValue", m_Tank.burnRate, 0.0);
  m_Levels.load(framework::data::makeKey(prefix, "MaxSpeed"), *map);
  return true;
}

// ---------------------------------------------------------------- reads

double PlayerFlyComponent::getCurrentFuel() const { return getFuelTank().current; }

double PlayerFlyComponent::getMaxFuel() const { return getFuelTank().maximum; }

// Returns a copy, so callers can use it without the lock; it may be out of date by then.
FuelTank PlayerFlyComponent::getFuelTank() const {
  std::lock_guard<std::mutex> lock(m_FuelLock);
  return m_Tank;
}

double PlayerFlyComponent::getStrengthMax() const {
  std::lock_guard<std::mutex> lock(m_FuelLock);
  return m_StrengthMax;
}

double PlayerFlyComponent::getCurrentStrength() const {
  std::lock_guard<std::mutex> lock(m_FuelLock);
  return m_CurrentStrength;
}

std::int32_t PlayerFlyComponent::getLevel() const {
  std::lock_guard<std::mutex> lock(m_FuelLock);
  return m_Levels.getLevel();
}

// Each input is loaded on its own, so a key may change between two loads. The frame therefore
// takes this copy once and bases all its decisions on it.
fm::MoveInput PlayerFlyComponent::getMoveInputs() const {
  fm::MoveInput input;
  input.forward = m_MoveInputs[kForward].load();
  input.backward = m_MoveInputs[kBackward].load();
  input.left = m_MoveInputs[kLeft].load();
  input.right = m_MoveInputs[kRight].load();
  input.up = m_MoveInputs[kUp].load();
  input.down = m_MoveInputs[kDown].load();
  input.speed = m_MoveInputs[kSpeedFactor].load();
  return input;
}

Vector4d PlayerFlyComponent::getVelocity() const {
  std::lock_guard<std::mutex> lock(m_VelocityLock);
  return m_Velocity;
}

}  // namespace grelk
