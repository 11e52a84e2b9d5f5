// The timed tool actions on the program clock: the bomb gun shoots more than
// 250 ms after its last shot, the drill edits the terrain at least 100 ms
// after its last edit; a dropped action does not move the last use.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/entities/SceneType.h"
#include "tests/weapons/tools/ToolTestSupport.h"

namespace weapon_tool_timing_test {

using namespace toolstest;

struct Step {
  int atMs;  // whole milliseconds after the tool came up
  bool acts;
};

struct TimingCase {
  std::string name;
  std::shared_ptr<grelk::WeaponTool> (*create)(const Vector4d&);
  std::function<void(grelk::WeaponTool&)> use;
  // How many times the action has taken effect so far.
  std::function<int(ToolFixture&)> done;
  std::vector<Step> steps;
};

// ctest lists the case by its name, not by its bytes.
std::ostream& operator<<(std::ostream& out, const TimingCase& timing) { return out << timing.name; }

class ToolTiming : public ToolFixture, public ::testing::WithParamInterface<TimingCase> {
 public:
  int cornShots() { return countOfType(grelk::CORN); }
  int aimEdits() const { return edits->atAim.load(); }
};

TEST_P(ToolTiming, ActsOnlyOnceItsIntervalHasRun) {
  const TimingCase& c = GetParam();
  const auto tool = addTool(c.create);
  int expected = 0;
  for (const Step& step : c.steps) {
    atMilliseconds(step.atMs);
    c.use(*tool);
    frame();
    if (step.acts) ++expected;
    EXPECT_EQ(expected, c.done(*this)) << "at " << step.atMs << " ms";
  }
}

const auto leftMouse = [](grelk::WeaponTool& tool) {
  tool.getProcessing()->send(fm::MouseMessage(10, 10, 0, 0, 0.0, true, false, false));
};
const auto movedMouse = [](grelk::WeaponTool& tool) {
  tool.getProcessing()->send(fm::MouseMessage(10, 10, 1, 0, 0.0, false, false, true));
};
const auto secondAction = [](grelk::WeaponTool& tool) { tool.sendMessage(fm::ToolSecondActionMessage()); };
const auto shots = [](ToolFixture& f) { return static_cast<ToolTiming&>(f).cornShots(); };
const auto fills = [](ToolFixture& f) { return static_cast<ToolTiming&>(f).aimEdits(); };

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolTiming,
    ::testing::Values(
        TimingCase{"BombGunMoreThan250Ms", &grelk::createBombGunTool, leftMouse, shots,
                   {{0, false}, {250, false}, {251, true}, {501, false}, {502, true}}},
        TimingCase{"BombGunNeedsTheLeftButton", &grelk::createBombGunTool, movedMouse, shots,
                   {{251, false}, {5000, false}}},
        TimingCase{"DrillAtLeast100Ms", &grelk::createDrillTool, secondAction, fills,
                   {{99, false}, {100, true}, {199, false}, {200, true}, {450, true}}},
        TimingCase{"AxeHasNoSecondAction", &grelk::createAxeTool, secondAction, fills, {{1000, false}}},
        TimingCase{"DirtBombToolNeverShoots", &grelk::createDirtBombTool, leftMouse, shots, {{1000, false}}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

}  // namespace weapon_tool_timing_test
