#pragma once
// The catapult's lookout: every 11 seconds (on the first frame more than 10
// whole seconds after the last look, or after init) it asks the processing
// for the entities in the box of the range around its owner, in each axis
// on its own, and tells its owner of the first creature of the answer
// (scene types 200 to 205) with DetectedMessage (13). Nothing is saved: a
// loaded catapult starts counting afresh.
//
// Threads: update and the answer run on "ProcessingWorker". The answer is
// a task of its own there, not part of the query's walk of the entity list,
// so whoever hears the detection may add entities at once. The answer holds
// the component weakly.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "framework/AI.h"

namespace grelk {

class DetectGrelksComponent : public framework::component::AI {
 public:
  // More than this many whole seconds between two looks.
  static constexpr std::int32_t kQuerySeconds = 10;

  // range: half the edge of the search box.
  DetectGrelksComponent(const std::shared_ptr<framework::Entity>& owner, const double& range);

  void init() override;
  void update() override;
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  void queryEntitiesInRange();
  // Tells the owner of the first creature of the list; later ones are ignored.
  void handleEntitiesInRange(const std::list<std::shared_ptr<framework::Entity>>& entities);

  double getRange() const { return m_Range; }

 private:
  const double m_Range;
  std::atomic<double> m_LastQueryTime{0.0};
};

// The creatures a catapult shoots at: scene types 200 to 205.
bool isGrelkSceneType(unsigned sceneType);

}  // namespace grelk
