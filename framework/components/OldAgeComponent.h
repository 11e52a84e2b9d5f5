#pragma once
// A limited life. Once its owner is older than the old age it says so, once
// (50); once older than the lifetime it asks the Processing to remove the
// owner, in every frame until that is done. Ages are whole seconds since the
// component was made, compared strictly: an old age of 10 s is passed at
// 11 s. Nothing is saved: a loaded entity starts its life anew.
#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/AI.h"

namespace framework::component {

class OldAgeComponent : public AI {
 public:
  OldAgeComponent(const std::shared_ptr<Entity>& owner, std::int32_t oldAge, std::int32_t lifetime);

  void update() override;

  bool isOld() const { return m_NoticeSent.load(); }

 private:
  const double m_BirthTime;
  const std::int32_t m_OldAge;
  const std::int32_t m_Lifetime;
  std::atomic<bool> m_NoticeSent{false};
};

}  // namespace framework::component
