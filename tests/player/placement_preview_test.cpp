// Placement previews: a carried object painted grey and handed to the
// player, a sapling green over terrain and red elsewhere, and the two ends,
// placed (the preview leaves, the object stays) and cancelled by any window
// command (the player lets go, the object leaves the world).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/entities/SceneType.h"
#include "game/player/GhostComponent.h"
#include "game/player/GhostPlaceComponent.h"
#include "tests/player/PlayerSceneFixture.h"
#include "tests/player/RecordingNode.h"

namespace placement_preview_test {

using framework::Vector4d;
using framework::messages::AimedEntityMessage;
using framework::messages::DeactivateAllToolsMessage;
using framework::messages::HoldEntityMessage;
using framework::messages::PlacePreviewMessage;
using framework::messages::PositionMessage;
using framework::messages::ReleaseObjectIdMessage;
using framework::messages::ShowAimMarkerMessage;
using tarvok_test::RecordingNode;

// The tests compare these values with the kind RecordingNode recorded, so they must equal the ones
// the preview components paint with.
constexpr std::uint32_t kGrey = 115, kRed = 119, kGreen = 120;

// Shared ground for the tests below: makePreview puts an object with a preview into the world,
// RecordingNode records how it is painted, and four listeners on the player count what the preview
// sends him. The node and the object are replaceable members, so a test can build several previews
// one after another.
class PreviewInScene : public tarvok_test::PlayerSceneFixture {
 protected:
  // The base set-up has to run first, because the listeners attach to the player. They are in
  // place before any preview exists, so messages sent while a preview starts are counted too.
  void SetUp() override {
    PlayerSceneFixture::SetUp();
    toolsOff.listen(*player);
    held.listen(*player);
    released.listen(*player);
    aimMarker.listen(*player);
  }

 public:
  // An object with its preview component, started in the world.
  template <class Preview>
  std::shared_ptr<Preview> makePreview(const Vector4d& at) {
    // Replaces the fixture's handle on the previous object without removing that object from the
    // world. A test that makes several previews has to remove each one itself first.
    object = std::make_shared<framework::Entity>(at, processing);
    // The node is read at this moment, so a test that wants a fresh record must swap the node
    // before this call.
    auto preview = std::make_shared<Preview>(object, node);
    // The component goes in before the object starts, so both come up together. The tests rely on
    // this and check the first painting and messages as soon as makePreview returns.
    object->addComponent(preview);
    addAndStart(object, 1);
    return preview;
  }
 protected:
  // Compares pointers, not types: it answers whether this very component is still on the current
  // object.
  bool holds(const std::shared_ptr<framework::component::Component>& component) const {
    for (const auto& c : object->getComponents())
      if (c == component) return true;
    return false;
  }

  std::shared_ptr<RecordingNode> node = std::make_shared<RecordingNode>();
  std::shared_ptr<framework::Entity> object;
  tarvok_test::Received<DeactivateAllToolsMessage> toolsOff;
  tarvok_test::Received<HoldEntityMessage> held;
  tarvok_test::Received<ReleaseObjectIdMessage> released;
  tarvok_test::Received<ShowAimMarkerMessage> aimMarker;
};

TEST_F(PreviewInScene, ACarriedObjectIsGreyEmptiesThePlayersHandsAndIsHeldInFrontOfHim) {
  makePreview<grelk::GhostComponent>(Vector4d(1, 2, 3, 0));
  EXPECT_EQ(grelk::PLACEMENT_PREVIEW, object->getSceneType());
  // One painting is four entries, indices 0 to 3, all of the same kind. The sapling test below
  // multiplies by four for the same reason.
  const std::vector<RecordingNode::Paint> grey{{kGrey, 0}, {kGrey, 1}, {kGrey, 2}, {kGrey, 3}};
  EXPECT_EQ(grey, node->paints());
  ASSERT_EQ(1u, toolsOff.count());
  EXPECT_TRUE(toolsOff.all()[0].getDeselectTool());
  EXPECT_TRUE(toolsOff.all()[0].getDropWeapon());
  ASSERT_EQ(1u, held.count());
  const HoldEntityMessage hold = held.all()[0];
  EXPECT_EQ(object, hold.getEntity());
  // The length follows from the parts: 1 + 0.25 + 1 = 2.25, whose root is 1.5. The object's own
  // place (1, 2, 3) plays no part in it.
  EXPECT_EQ(Vector4d(1.0, 0.5, 1.0, 0.0), hold.getVector());
  EXPECT_DOUBLE_EQ(1.5, hold.getVector().length()) << "carried 1.5 units in front";
  // A carried object does not ask for the aim marker; a sapling does, as the next test counts.
  EXPECT_EQ(0u, aimMarker.count());
}

// Steps: 'g' aim at the ground (a terrain chunk), 's' at a stone, 'n' at
// nothing, 'm' move the sapling, 'f' one frame. After each frame the sapling
// has the expected colour ('G' green, 'R' red) and has been painted the
// expected number of times in all.
TEST_F(PreviewInScene, ASaplingIsGreenOverTerrainAndRedElsewhereTestedOnlyWhenItMoved) {
  struct Case {
    const char* name;
    const char* steps;
    const char* colours;  // one per frame
    const char* paintings;  // total paintings (start counts one) after each frame
  };
  // Take "gmfsmf": aim at ground, move to x = 1, frame: green, the second painting after the red
  // one at the start. Then aim at stone, move to x = 2, frame: red, the third. The colours and
  // paintings strings need one character for each 'f' in the steps.
  const Case cases[] = {
      {"at the origin first: unmoved, not tested", "gf", "R", "1"},
      {"moved over the ground: green", "gmf", "G", "2"},
      {"looking away without moving keeps green", "gmfsff", "GGG", "222"},
      {"moved over a stone: red again", "gmfsmf", "GR", "23"},
      {"red stays red without a new painting", "smfnmf", "RR", "11"},
      {"over the sky, then the ground", "nmfgmf", "RG", "12"},
  };
  auto ground = std::make_shared<framework::Entity>(Vector4d(), processing);
  ground->setSceneType(grelk::GRID);
  auto stone = std::make_shared<framework::Entity>(Vector4d(), processing);
  stone->setSceneType(grelk::STONE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case lets the painting count begin at zero again. It must be set
    // before makePreview hands it to the component.
    node = std::make_shared<RecordingNode>();
    auto preview = makePreview<grelk::GhostPlaceComponent>(Vector4d(0, 0, 0, 0));
    EXPECT_EQ(kRed, node->lastKind()) << "red from the start";
    // Starts where the sapling stands. Each 'm' adds 1 before sending, so the new position always
    // differs from the last one and counts as a move.
    double x = 0.0;
    std::size_t frame = 0;
    for (const char step : std::string(c.steps)) {
      switch (step) {
        case 'g': player->sendMessage(AimedEntityMessage(ground, true)); break;
        case 's': player->sendMessage(AimedEntityMessage(stone, true)); break;
        case 'n': player->sendMessage(AimedEntityMessage(nullptr, false)); break;
        case 'm': object->sendMessage(PositionMessage(Vector4d(x += 1.0, 0, 0, 0))); break;
        default:
          runFrame();
          EXPECT_EQ(c.colours[frame] == 'G' ? kGreen : kRed, node->lastKind()) << "frame " << frame + 1;
          EXPECT_EQ(c.colours[frame] == 'G', preview->isPlaceable());
          // The digit counts paintings and the node counts entries: '2' means 4 * 2 = 8 entries.
          EXPECT_EQ(4u * std::size_t(c.paintings[frame] - '0'), node->paints().size()) << "frame " << frame + 1;
          ++frame;
      }
    }
    // The sapling must be gone before the next case, or it would go on reacting to the same
    // player. Removal does not finish within the call, so the test waits until the component has
    // no owner.
    processing->removeEntity(object);
    ASSERT_TRUE(testsupport::waitFor([&] { return preview->getOwner() == nullptr; }));
  }
  // This listener lives through the whole loop, unlike the node, so it adds up over the cases: six
  // saplings, six messages.
  EXPECT_EQ(std::size(cases), aimMarker.count()) << "each sapling shows the player's aim marker once";
}

TEST_F(PreviewInScene, ASaplingFollowsTheAimOfAPlayerThatReplacedTheOneBefore) {
  auto ground = std::make_shared<framework::Entity>(Vector4d(), processing);
  ground->setSceneType(grelk::GRID);
  auto stone = std::make_shared<framework::Entity>(Vector4d(), processing);
  stone->setSceneType(grelk::STONE);
  auto preview = makePreview<grelk::GhostPlaceComponent>(Vector4d(0, 0, 0, 0));
  player->sendMessage(AimedEntityMessage(ground, true));
  auto next = std::make_shared<framework::Entity>(Vector4d(), processing);
  grelk::Gamestate::get().setPlayer(next);
  runFrame();  // unmoved: only starts listening to the new player
  // The old player did aim at the ground, but the sapling has not moved, so nothing has been
  // tested and it is still red.
  EXPECT_FALSE(preview->isPlaceable());
  // The order matters: the old player's stone comes last. A sapling still listening to him would
  // take the stone as its aim and stay red after the move.
  next->sendMessage(AimedEntityMessage(ground, true));
  player->sendMessage(AimedEntityMessage(stone, true));  // the old player's aim no longer counts
  object->sendMessage(PositionMessage(Vector4d(1, 0, 0, 0)));
  runFrame();
  EXPECT_TRUE(preview->isPlaceable());
  EXPECT_EQ(kGreen, node->lastKind());
  next->getDispatcher().clear();
}

struct PreviewKind {
  const char* name;
  // Takes the fixture as an argument because the parameters are made before any test object
  // exists. The lambdas stand outside the class, which is why makePreview is public.
  std::function<std::shared_ptr<grelk::PreviewComponent>(PreviewInScene&)> make;
};

class PreviewEnds : public PreviewInScene, public ::testing::WithParamInterface<PreviewKind> {};

TEST_P(PreviewEnds, AWindowCommandCancelsThePreviewThePlayerLetsGoAndTheObjectLeaves) {
  const std::shared_ptr<grelk::PreviewComponent> preview = GetParam().make(*this);
  const unsigned key = object->getKey();
  processing->send(grelk::gui::GuiMessage(3, 7));
  // Checked without a frame or a wait: the release has to reach the player while the command is
  // being sent. Only the object's leaving is waited for.
  ASSERT_EQ(1u, released.count());
  EXPECT_EQ(key, released.all()[0].getId());
  ASSERT_TRUE(testsupport::waitFor([&] { return preview->getOwner() == nullptr; })) << "the object left the world";
  EXPECT_TRUE(preview->hasEnded());
}

TEST_P(PreviewEnds, PlacingRemovesOnlyThePreviewWhichThenIgnoresWindowCommands) {
  const std::shared_ptr<grelk::PreviewComponent> preview = GetParam().make(*this);
  object->sendMessage(PlacePreviewMessage());
  // The preview is removed during a frame, so each poll asks for one; waiting alone might never
  // see it go.
  ASSERT_TRUE(testsupport::waitFor([&] {
    processing->requestFrame();
    return !holds(preview);
  }));
  processing->send(grelk::gui::GuiMessage(1, 2));
  EXPECT_EQ(0u, released.count());
  // One more frame gives a wrong removal the chance to show before the stage is checked.
  runFrame();
  EXPECT_EQ(framework::LifecycleHooks::Started, object->getStage()) << "the placed object stays";
}

// A window command that comes right after the placing (before the frame
// that removes the preview) must not take the placed object away.
TEST_P(PreviewEnds, AWindowCommandRightAfterPlacingChangesNothing) {
  const std::shared_ptr<grelk::PreviewComponent> preview = GetParam().make(*this);
  object->sendMessage(PlacePreviewMessage());
  // No frame is requested between placing and this command, so the preview may still be attached
  // and must already ignore it.
  processing->send(grelk::gui::GuiMessage(1, 2));
  EXPECT_EQ(0u, released.count());
  ASSERT_TRUE(testsupport::waitFor([&] {
    processing->requestFrame();
    return !holds(preview);
  }));
  runFrame();
  EXPECT_EQ(framework::LifecycleHooks::Started, object->getStage());
}

INSTANTIATE_TEST_SUITE_P(
    BothPreviews, PreviewEnds,
    ::testing::Values(
        PreviewKind{"Ghost",
                    [](PreviewInScene& f) -> std::shared_ptr<grelk::PreviewComponent> {
                      return f.makePreview<grelk::GhostComponent>(Vector4d(1, 2, 3, 0));
                    }},
        PreviewKind{"GhostPlace",
                    [](PreviewInScene& f) -> std::shared_ptr<grelk::PreviewComponent> {
                      return f.makePreview<grelk::GhostPlaceComponent>(Vector4d(1, 2, 3, 0));
                    }}),
    [](const ::testing::TestParamInfo<PreviewKind>& info) { return std::string(info.param.name); });

}  // namespace placement_preview_test
