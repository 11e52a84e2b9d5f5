#pragma once
// Grows a planted sapling: its scene node scales from nothing to full size
// over the growth time (3 steps of 3000 ms), then the grown plant takes its
// place and the sapling leaves the world. Not saved: a sapling loaded from
// a save is unplanted and grows again only when planted anew.
#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/AI.h"

namespace grelk {

class FoodSourceGrowUpComponent : public framework::component::AI {
 public:
  // What the sapling grows into.
  enum Kind : std::int32_t { GROWS_INTO_NOTHING = 0, GROWS_INTO_PALM = 1, GROWS_INTO_SUGARCANE = 2 };
  static constexpr double kStepDuration = 3000.0;
  static constexpr std::int32_t kSteps = 3;
  // Remaining steps once the grown plant has replaced the sapling.
  static constexpr std::int32_t kReplaced = -1;

  FoodSourceGrowUpComponent(const std::shared_ptr<framework::Entity>& owner, const int& kind,
                            const double& stepDuration, const int& steps);

  void update() override;

  std::int32_t getRemainingSteps() const { return m_RemainingSteps.load(); }
  std::int32_t getKind() const { return m_Kind; }
  double getStartTime() const { return m_StartTime; }

 private:
  void replaceOwner(const std::shared_ptr<framework::Entity>& owner);

  const double m_StepDuration;
  const double m_StartTime;
  const std::int32_t m_Steps;
  std::atomic<std::int32_t> m_RemainingSteps;
  const std::int32_t m_Kind;
};

}  // namespace grelk
