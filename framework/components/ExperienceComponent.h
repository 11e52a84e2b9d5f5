#pragma once
// The player's experience points: one running total that earned points
// raise and the experience menu's charges lower (192). After each change the
// new total goes to the whole game through the Processing (193) and the
// owner is asked to play the coin sound, which the owner's sound component
// lets through at most once per 200 ms.
//
// The total stays within 32 bits: a sum past either end stops at that end
// instead of wrapping round. It is one atomic, changed by one
// compare-and-swap per message, so two senders on different threads never
// lose points.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/AI.h"
#include "framework/messages/catalogue/ExperienceMessages.h"

namespace framework::component {

class ExperienceComponent : public AI {
 public:
  explicit ExperienceComponent(const std::shared_ptr<Entity>& owner);

  void init() override;
  // prefix/CurrentXP.
  bool save(const std::string& prefix, std::shared_ptr<data::DataMap>& map) override;
  // prefix/CurrentXP (0 when missing), then the total goes out (193); no sound.
  bool load(const std::string& prefix, std::shared_ptr<data::DataMap>& map) override;

  void onAddExperience(const messages::AddExperienceMessage& message);

  std::int32_t getTotal() const { return m_Total.load(); }

  static constexpr const char* kCoinSound = "audio/gain_coin.wav";
  static constexpr std::int32_t kCoinSoundInterval = 200;

 private:
  std::atomic<std::int32_t> m_Total{0};
};

// a + b, held at the ends of the 32-bit range instead of wrapping.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b);

}  // namespace framework::component
