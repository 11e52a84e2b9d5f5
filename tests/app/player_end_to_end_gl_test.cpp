// The player of a new world in the game's own window (OpenGL under Xvfb),
// steered by real X events only, made by the X server through XTest: W
// walks, Space jumps, Space again in the air flies on fuel (which falls
// while flying and rises again on the ground), the mouse turns the view, a
// number key takes the drill from the inventory and holding the left button
// digs where the player looks. A screenshot after each step
// must show something new. With W held, the window losing the focus (as
// with alt-tab) must not leave the player walking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "game/app/GameContent.h"
#include "game/entities/SceneType.h"
#include "game/input/EventReceiver.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/ItemTypes.h"
#include "game/player/Player.h"
#include "game/player/HoldWeaponComponent.h"
#include "game/player/PlayerFlyComponent.h"
#include "game/player/PlayerToolComponent.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "tests/support/PhysicsRay.h"
#include "tests/support/RestWatch.h"
#include "world/IslandViewTestSupport.h"
// Last: Xlib's macros (None, Bool, KeyPress, ...) would clash with the
// engine's and the game's names.
#include "tests/support/XTestInput.h"

namespace player_end_to_end_gl_test {

using framework::Vector4d;
using islandview::Picture;
namespace fs = std::filesystem;

double horizontalDistance(const Vector4d& a, const Vector4d& b) { return std::hypot(a.x - b.x, a.z - b.z); }

double angleBetween(const Vector4d& a, const Vector4d& b) {
  const double la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  const double lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
  if (la == 0.0 || lb == 0.0) return 0.0;
  return std::acos(std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0, 1.0));
}

// Terrain samples near a point: how many are solid (density below 0) and
// how many in all.
struct SamplesAround {
  int solid = 0;
  int total = 0;
};

class PlayerEndToEnd : public islandview::IslandView {
 protected:
  void SetUp() override {
    // The item registry and the real tools, as the program registers them.
    content.emplace();
    IslandView::SetUp();
    ASSERT_TRUE(input.ready()) << input.problem();
  }

  void TearDown() override {
    // A key left down would reach whatever window has the focus next.
    if (input.ready()) {
      for (const KeySym key : {XK_w, XK_space}) input.key(key, false);
      input.button(1, false);
    }
    IslandView::TearDown();
    content.reset();
  }

  // A new world, its player standing, and the game's window focused with
  // the pointer on it.
  void startPlaying() {
    startNewWorld({}, "Steering");
    ASSERT_FALSE(HasFailure());
    player = std::dynamic_pointer_cast<grelk::Player>(grelk::Gamestate::get().getPlayer());
    ASSERT_NE(player, nullptr) << "the started world has no real player";
    drive = player->getComponent<grelk::PlayerFlyComponent>();
    ASSERT_NE(drive, nullptr) << "the player has no drive";
    ASSERT_TRUE(waitFor([&] { return drive->isStanding(); })) << "the player never stood on the island";

    onWorld([&] {
      const auto engine = world->getGraphics()->engineForTests();
      window = static_cast<Window>(engine.driver->getExposedVideoData().OpenGLLinux.X11Window);
    });
    ASSERT_TRUE(waitFor([&] { return input.isViewable(window); })) << "the game's window is not shown";
    ASSERT_TRUE(focusGameWindow());
    ASSERT_TRUE(input.pointAtCentre(window));
  }

  bool focusGameWindow() {
    if (!input.focus(window)) return false;
    return waitFor([&] {
      bool active = false;
      onWorld([&] { active = world->getGraphics()->isWindowActive(); });
      return active;
    });
  }

  // Moves the pointer in steps until the condition holds. Under ctest a
  // lone motion event now and then left the view as it was (cause not found
  // yet), so each step waits a while and the next one follows.
  bool moveMouseUntil(int dx, int dy, const std::function<bool()>& condition) {
    for (int step = 0; step < 12; ++step) {
      input.moveBy(dx, dy);
      if (waitFor(condition, std::chrono::seconds(10))) return true;
    }
    return false;
  }

  // Standing still on the ground with no key held: a Space now jumps.
  bool waitForRest() {
    testsupport::RestWatch watch(0.002, 5);
    return waitFor([&] {
      const framework::messages::MoveInput keys = drive->getMoveInputs();
      const bool pushed = keys.forward != 0.0 || keys.backward != 0.0 || keys.left != 0.0 || keys.right != 0.0 ||
                          keys.up != 0.0;
      return watch.resting(player->getPosition(), drive->isStanding(), pushed, world->getTickCount());
    });
  }

  std::shared_ptr<grelk::EventReceiverClass> receiver() const {
    return std::dynamic_pointer_cast<grelk::EventReceiverClass>(world->getGraphics()->getInput());
  }

  // A screenshot of the current frame, kept for the comparison at the end.
  void snapshot(const std::string& step) {
    const std::string file = takeScreenshot();
    ASSERT_FALSE(file.empty()) << "no screenshot after " << step;
    auto picture = std::make_unique<Picture>(file);
    ASSERT_TRUE(picture->loaded()) << file;
    if (const char* keep = std::getenv("TARVOK_KEEP_SCREENSHOT")) {
      std::error_code ignored;
      fs::copy_file(file, std::string(keep) + "player_" + step + ".png", fs::copy_options::overwrite_existing,
                    ignored);
    }
    pictures.push_back(std::move(picture));
    steps.push_back(step);
  }

  // The terrain samples within the radius of a point, read on the chunk
  // helper's worker, which owns the chunks.
  SamplesAround samplesAround(const Vector4d& point, double radius) {
    SamplesAround found;
    const std::shared_ptr<grelk::GridChunkHelper> helper = start->getGrid()->getChunkHelper();
    const grelk::ChunkIndex centre = framework::math::worldToChunkIndex(point);
    helper->getWorker()->invokeAndWait([&] {
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dz = -1; dz <= 1; ++dz) {
            const auto chunk = helper->findChunk(grelk::ChunkIndex(centre.x + dx, centre.y + dy, centre.z + dz, 0));
            const auto layer = chunk ? chunk->getDensityGrid() : nullptr;
            if (!layer) continue;
            for (int i = 0; i < grelk::kSampleCount; ++i) {
              const Vector4d& sample = (*layer)[i];
              const Vector4d d(sample.x - point.x, sample.y - point.y, sample.z - point.z, 0.0);
              if (d.length() > radius) continue;
              // Neighbouring chunks share their border samples.
              ++found.total;
              found.solid += sample.w < 0.0;
            }
          }
        }
      }
    });
    return found;
  }

  testsupport::XTestInput input;
  Window window = 0;
  std::shared_ptr<grelk::Player> player;
  std::shared_ptr<grelk::PlayerFlyComponent> drive;
  std::vector<std::unique_ptr<Picture>> pictures;
  std::vector<std::string> steps;
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
};

// Share of pixels two pictures of the same size show clearly otherwise.
double changedShare(const Picture& a, const Picture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 1.0;
  long changed = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) changed += islandview::channelStep(a.at(x, y), b.at(x, y)) > 24;
  }
  return static_cast<double>(changed) / (static_cast<double>(a.width()) * a.height());
}

TEST_F(PlayerEndToEnd, KeysAndMouseWalkJumpFlyTurnAndDig) {
  startPlaying();
  ASSERT_FALSE(HasFailure());
  const std::shared_ptr<grelk::EventReceiverClass> keys = receiver();
  ASSERT_NE(keys, nullptr);

  // Escape hands the mouse to the view.
  if (!keys->isMouseLook()) input.tap(XK_Escape);
  ASSERT_TRUE(waitFor([&] { return keys->isMouseLook(); })) << "Escape did not turn mouse look on";
  snapshot("start");

  // W walks forward.
  const Vector4d before = player->getPosition();
  input.key(XK_w, true);
  EXPECT_TRUE(waitFor([&] { return horizontalDistance(player->getPosition(), before) > 1.0; }))
      << "W did not walk the player: still " << horizontalDistance(player->getPosition(), before) << " away";
  input.key(XK_w, false);
  EXPECT_TRUE(waitFor([&] { return drive->getMoveInputs().forward == 0.0; }));
  snapshot("walked");

  // Space on the ground jumps.
  ASSERT_TRUE(waitForRest()) << "the player did not come to rest after walking";
  const double ground = player->getPosition().y;
  input.tap(XK_space);
  EXPECT_TRUE(waitFor([&] { return player->getPosition().y > ground + 0.3; })) << "Space did not jump";
  snapshot("jumped");
  ASSERT_TRUE(waitForRest()) << "the jump never landed";

  // Space again while in the air holds the player up on fuel.
  const double fuelBeforeFlight = drive->getCurrentFuel();
  const double groundBeforeFlight = player->getPosition().y;
  input.tap(XK_space);
  ASSERT_TRUE(waitFor([&] { return !drive->isStanding() && player->getPosition().y > groundBeforeFlight + 0.1; }));
  input.key(XK_space, true);
  EXPECT_TRUE(waitFor([&] { return drive->isFlying(); })) << "the second Space did not fly";
  EXPECT_TRUE(waitFor([&] { return drive->getCurrentFuel() < fuelBeforeFlight - 1.0; }))
      << "flying burnt no fuel: " << drive->getCurrentFuel() << " of " << fuelBeforeFlight;
  // Well above the jump's snapshot, so the two pictures differ however
  // late a busy machine draws them.
  EXPECT_TRUE(waitFor([&] { return player->getPosition().y > groundBeforeFlight + 1.5; }))
      << "flying did not lift the player";
  snapshot("flying");
  input.key(XK_space, false);
  EXPECT_TRUE(waitFor([&] { return !drive->isFlying() && drive->isStanding(); })) << "the player did not land";

  // Walking again, the fuel comes back.
  const double fuelAfterFlight = drive->getCurrentFuel();
  const Vector4d landed = player->getPosition();
  input.key(XK_w, true);
  EXPECT_TRUE(waitFor([&] {
    return drive->getCurrentFuel() > fuelAfterFlight + 0.5 && horizontalDistance(player->getPosition(), landed) > 0.5;
  })) << "fuel " << drive->getCurrentFuel() << " after " << fuelAfterFlight << " while walking";
  input.key(XK_w, false);
  snapshot("walked again");

  // The mouse turns the view: sideways, then down at the ground ahead.
  const Vector4d view = player->getViewDirection();
  EXPECT_TRUE(moveMouseUntil(40, 0, [&] { return angleBetween(player->getViewDirection(), view) > 0.2; }))
      << "the mouse did not turn the view";
  snapshot("turned");
  EXPECT_TRUE(moveMouseUntil(0, 50, [&] { return player->getViewDirection().y < -0.5 && player->isAiming(); }))
      << "looking down, the player aims at no ground; view y " << player->getViewDirection().y;
  snapshot("looking down");

  // The drill, put into the inventory, is taken in hand by its number key.
  const auto inventory = player->getComponent<grelk::InventoryComponent>();
  ASSERT_NE(inventory, nullptr);
  ASSERT_EQ(inventory->getInventoryData()->add(1, grelk::ITEM_DRILL), 1u);
  const std::int32_t drillSlot = inventory->getInventoryData()->findSlotOfType(grelk::ITEM_DRILL);
  ASSERT_TRUE(drillSlot >= 0 && drillSlot < 10) << "the drill is in slot " << drillSlot << ", out of the keys' reach";
  input.tap(drillSlot == 9 ? XK_0 : static_cast<KeySym>(XK_1 + drillSlot));
  const auto tools = player->getComponent<grelk::PlayerToolComponent>();
  ASSERT_NE(tools, nullptr);
  // The tool chain's state lives on "ProcessingWorker": asked there.
  const std::shared_ptr<framework::Worker> entityWorker = grelk::Gamestate::get().getProcessing()->getWorker();
  const auto toolInHand = [&] {
    std::shared_ptr<framework::Entity> tool;
    entityWorker->invokeAndWait([&] { tool = tools->getTool(); });
    return tool;
  };
  EXPECT_TRUE(waitFor([&] {
    const auto tool = toolInHand();
    return tool && tool->getSceneType() == grelk::DRILL;
  })) << "key " << drillSlot + 1 << " did not put the drill in the player's hand";
  // Drawn once it stands where the hand holds it and a few frames went by.
  const auto hold = player->getComponent<grelk::HoldWeaponComponent>();
  ASSERT_NE(hold, nullptr);
  EXPECT_TRUE(waitFor([&] {
    const auto tool = toolInHand();
    if (!tool) return false;
    Vector4d hand;
    entityWorker->invokeAndWait([&] { hand = hold->getHoldPosition(); });
    const Vector4d at = tool->getPosition();
    return Vector4d(at.x - hand.x, at.y - hand.y, at.z - hand.z, 0.0).length() < 0.05;
  })) << "the drill never reached the hand";
  ASSERT_TRUE(waitTicks(5)) << "the drill in hand reaches the scene";
  snapshot("drill in hand");

  // Holding the left button digs where the player looks: the ground goes
  // from the densities, and a ray straight down through the physics world
  // no longer stops at the old surface.
  ASSERT_TRUE(player->isAiming());
  const Vector4d hole = player->getAimPoint();
  constexpr double kInsideTheDig = 0.9;
  const SamplesAround solidBefore = samplesAround(hole, kInsideTheDig);
  ASSERT_GT(solidBefore.solid, 0) << "no ground where the player looks";
  const Vector4d above(hole.x, hole.y + 3.0, hole.z, 0.0);
  const Vector4d below(hole.x, hole.y - 6.0, hole.z, 0.0);
  Vector4d surface;
  ASSERT_TRUE(testsupport::castPhysicsRay(*bus(), above, below, surface)) << "no collision mesh under the aim point";
  input.button(1, true);
  EXPECT_TRUE(waitFor([&] { return samplesAround(hole, kInsideTheDig).solid == 0; }))
      << "holding the left button dug no hole: " << samplesAround(hole, kInsideTheDig).solid << " of "
      << solidBefore.solid << " samples still solid";
  input.button(1, false);
  Vector4d bottom;
  EXPECT_TRUE(waitFor([&] {
    return !testsupport::castPhysicsRay(*bus(), above, below, bottom) || bottom.y < surface.y - 0.5;
  })) << "the collision mesh still stops the ray at " << bottom.y << " (the surface was at " << surface.y << ")";
  // The remeshed chunk reaches the scene some frames after its collision
  // mesh, more of them on a busy machine: look again until it shows.
  ASSERT_TRUE(waitTicks(10)) << "the dug mesh reaches the scene";
  snapshot("dug");
  for (int look = 0; look < 60 && changedShare(*pictures[pictures.size() - 2], *pictures.back()) <= 0.002; ++look) {
    pictures.pop_back();
    steps.pop_back();
    ASSERT_TRUE(waitTicks(5)) << "the dug mesh reaches the scene";
    snapshot("dug");
  }

  for (std::size_t i = 1; i < pictures.size(); ++i) {
    EXPECT_GT(changedShare(*pictures[i - 1], *pictures[i]), 0.002)
        << "the picture after \"" << steps[i] << "\" is the one after \"" << steps[i - 1] << "\"";
  }
}

TEST_F(PlayerEndToEnd, LosingTheFocusWithWHeldStopsTheWalk) {
  startPlaying();
  ASSERT_FALSE(HasFailure());

  const Vector4d before = player->getPosition();
  input.key(XK_w, true);
  ASSERT_TRUE(waitFor([&] { return horizontalDistance(player->getPosition(), before) > 0.5; }))
      << "W did not walk the player";
  ASSERT_EQ(drive->getMoveInputs().forward, 1.0);

  // Alt-tab: another window takes the focus while W is still down.
  ASSERT_TRUE(input.focusAnotherWindow());
  EXPECT_TRUE(waitFor([&] { return drive->getMoveInputs().forward == 0.0; }))
      << "the player still walks after the window lost the focus";
  ASSERT_TRUE(waitForRest()) << "the player did not come to rest";
  const Vector4d resting = player->getPosition();
  ASSERT_TRUE(waitTicks(30));
  EXPECT_LT(horizontalDistance(player->getPosition(), resting), 0.1) << "the player walks on without the focus";

  // The key let go in the other window changes nothing; back in the game
  // nothing is held.
  input.key(XK_w, false);
  ASSERT_TRUE(focusGameWindow());
  ASSERT_TRUE(waitTicks(10));
  EXPECT_EQ(drive->getMoveInputs().forward, 0.0);
}

}  // namespace player_end_to_end_gl_test
