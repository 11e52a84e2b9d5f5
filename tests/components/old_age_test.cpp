// A limited life: the old-age notice once the owner is older than its old
// age, then the owner's removal once older than its lifetime, ages counted
// in whole seconds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/OldAgeComponent.h"
#include "framework/messages/catalogue/HealthMessages.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;

// Each case gives an entity an old age and a lifetime, then visits a list of times and checks
// after every frame how many notices have arrived and whether the owner is still listed. One
// entity lives through all steps of its case, so times must rise and notices is a running total,
// not a count per step.
struct Step {
  double seconds;  // since the component was made
  std::size_t notices;
  bool listed;
};

struct OldAgeCase {
  const char* what;
  std::int32_t oldAge;
  std::int32_t lifetime;
  std::vector<Step> steps;
};

class OldAge : public ComponentFixture, public ::testing::WithParamInterface<OldAgeCase> {};

TEST_P(OldAge, SendsItsNoticeOnceThenRemovesTheOwner) {
  const OldAgeCase& c = GetParam();
  auto owner = makeEntity();
  owner->addComponent(std::make_shared<framework::component::OldAgeComponent>(owner, c.oldAge, c.lifetime));
  log.watch<OldAgeMessage>(owner, "owner");
  addEntity(owner);
  for (const Step& step : c.steps) {
    frameAt(step.seconds);
    EXPECT_EQ(log.count<OldAgeMessage>("owner"), step.notices) << c.what << " at " << step.seconds;
    EXPECT_EQ(listed(owner), step.listed) << c.what << " at " << step.seconds;
  }
}

// Both limits must be exceeded in whole seconds. With 100 and 102, an age of 100.999 counts as 100
// and sends nothing, 101 sends the notice, 102.999 counts as 102 and keeps the owner, and 103
// removes it. If the lifetime ends first, removal at 6 means no notice even at 11. With both
// limits at 10 the frame at 11 still sends the notice as the owner goes.
INSTANTIATE_TEST_SUITE_P(
    Lives, OldAge,
    ::testing::Values(
        OldAgeCase{"a bomb item",
                   100,
                   102,
                   {{50, 0, true}, {100.999, 0, true}, {101, 1, true}, {101.5, 1, true}, {102.999, 1, true},
                    {103, 1, false}}},
        OldAgeCase{"a lifetime shorter than the old age", 10, 5, {{5.999, 0, true}, {6, 0, false}, {11, 0, false}}},
        OldAgeCase{"notice and removal in one frame", 10, 10, {{10.5, 0, true}, {11, 1, false}}},
        OldAgeCase{"one notice however many frames", 1, 1000,
                   {{2, 1, true}, {3, 1, true}, {4, 1, true}, {500, 1, true}}}));

}  // namespace
