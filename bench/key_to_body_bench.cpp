// How many frames pass from a real W key press (an X event made by the
// server through XTest, sent to the game's focused OpenGL window) until the
// player's body reports a new velocity from the physics step. The player of
// a new world stands still on the island before each press; the frame count
// is the World's ticks between the press and the first velocity report of
// the walking body, counted on the physics thread as the report arrives.
//
// Needs an X display with XTest: run it under
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/key_to_body_bench
// Without a display it stops at once with a message and no figures.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <boost/signals2/connection.hpp>

#include "BenchWorld.h"
#include "framework/Gamestate.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/app/GameData.h"
#include "game/app/GameStart.h"
#include "game/app/Settings.h"
#include "game/app/World.h"
#include "game/graphics/Graphics.h"
#include "game/player/Player.h"
#include "game/player/PlayerFlyComponent.h"
#include "tests/support/RestWatch.h"
#include "tests/support/RunFolder.h"
// Last: Xlib's macros would clash with the engine's and the game's names.
#include "tests/support/XTestInput.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr auto kPatience = std::chrono::seconds(30);
// A body that moves less than this over so many frames rests; a velocity
// above kWalking is a walk.
constexpr double kStill = 0.002;
constexpr long long kRestFrames = 5;
constexpr double kWalking = 0.05;

double horizontalDistance(const framework::Vector4d& a, const framework::Vector4d& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

template <typename Condition>
bool waitFor(Condition condition, std::chrono::steady_clock::duration limit = kPatience) {
  const auto end = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// A new world in the game's window with its player standing on the island,
// played from the build's run folder (its textures and shaders) with the
// game data in a folder of its own.
class PlayingWorld {
 public:
  // The run folder is the working folder before the World reads anything
  // (the member is made first).
  explicit PlayingWorld(const std::string& folder)
      : m_Game(folder, irr::video::EDT_OPENGL), m_World(m_Game.world()) {}

  // The problem, or an empty text once the player stands on the island.
  std::string startPlaying() {
    if (!m_Game.started()) return "the World did not start";
    m_World->getMessageService()->send(grelk::NewGameMessage("KeyLatency"));
    if (!waitFor([&] { return m_Game.start()->getCompletedStarts() >= 1; })) return "the new world did not start";
    m_Player = std::dynamic_pointer_cast<grelk::Player>(grelk::Gamestate::get().getPlayer());
    if (!m_Player) return "the world has no real player";
    m_Drive = m_Player->getComponent<grelk::PlayerFlyComponent>();
    if (!m_Drive || !waitFor([&] { return m_Drive->isStanding(); })) return "the player never stood";
    m_World->getWorker()->invokeAndWait([&] {
      const auto engine = m_World->getGraphics()->engineForTests();
      m_Window = static_cast<Window>(engine.driver->getExposedVideoData().OpenGLLinux.X11Window);
    });
    return {};
  }

  bool isWindowActive() {
    bool active = false;
    m_World->getWorker()->invokeAndWait([&] { active = m_World->getGraphics()->isWindowActive(); });
    return active;
  }

  bool waitForRest(std::chrono::steady_clock::duration limit = kPatience) const {
    testsupport::RestWatch watch(kStill, kRestFrames);
    return waitFor(
        [&] {
          const framework::messages::MoveInput keys = m_Drive->getMoveInputs();
          return watch.resting(m_Player->getPosition(), m_Drive->isStanding(),
                               keys.forward != 0.0 || keys.backward != 0.0, ticks());
        },
        limit);
  }

  framework::Vector4d velocity() const { return m_Drive->getVelocity(); }
  bool isStanding() const { return m_Drive->isStanding(); }
  long long ticks() const { return m_World->getTickCount(); }
  Window window() const { return m_Window; }
  const std::shared_ptr<grelk::Player>& player() const { return m_Player; }

 private:
  testsupport::InRunFolder m_RunFolder;
  bench::BenchWorld m_Game;
  std::shared_ptr<grelk::World> m_World;
  std::shared_ptr<grelk::Player> m_Player;
  std::shared_ptr<grelk::PlayerFlyComponent> m_Drive;
  Window m_Window = 0;
};

void BM_KeyToBodyVelocity(benchmark::State& state) {
  testsupport::XTestInput input;
  if (!input.ready()) {
    state.SkipWithError(("needs an X display: " + input.problem()).c_str());
    return;
  }
  std::string pattern = (fs::temp_directory_path() / "tarvok-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  double frames = 0.0, mostFrames = 0.0;
  int measured = 0;
  // The tick of the first report of a walking body after the press; the
  // physics thread writes it. Declared before the world, so they outlive
  // the physics thread that the world's stop joins.
  std::atomic<bool> armed{false};
  std::atomic<long long> movedAt{-1};
  {
    PlayingWorld game(pattern);
    const std::string problem = game.startPlaying();
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
    } else if (!waitFor([&] { return input.isViewable(game.window()); }) || !input.focus(game.window()) ||
               !waitFor([&] { return game.isWindowActive(); })) {
      state.SkipWithError("the game's window did not take the focus");
    } else {
      const std::shared_ptr<grelk::Player>& player = game.player();
      boost::signals2::scoped_connection listening =
          player->getDispatcher().connect<framework::messages::VelocityReportMessage>(
              [&](const framework::messages::VelocityReportMessage& report) {
                const framework::Vector4d v = report.getScaledVector();
                if (armed.load() && std::hypot(v.x, v.z) > kWalking) {
                  long long none = -1;
                  movedAt.compare_exchange_strong(none, game.ticks());
                }
              });
      for (auto _ : state) {
        if (!game.waitForRest()) {
          const framework::Vector4d v = game.velocity();
          const std::string why = "the player did not come to rest: velocity " + std::to_string(v.x) + " " +
                                  std::to_string(v.y) + " " + std::to_string(v.z) + ", standing " +
                                  std::to_string(game.isStanding()) + " after " + std::to_string(measured) + " presses";
          state.SkipWithError(why.c_str());
          break;
        }
        movedAt.store(-1);
        armed.store(true);
        const long long pressedAt = game.ticks();
        const auto begin = Clock::now();
        input.key(XK_w, true);
        const bool moved = waitFor([&] { return movedAt.load() >= 0; });
        const auto end = Clock::now();
        input.key(XK_w, false);
        armed.store(false);
        if (!moved) {
          state.SkipWithError("the body never walked");
          break;
        }
        const double counted = static_cast<double>(movedAt.load() - pressedAt);
        frames += counted;
        ++measured;
        mostFrames = std::max(mostFrames, counted);
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        // Walk back the little way, unmeasured, so the player stays put.
        if (game.waitForRest()) {
          const framework::Vector4d there = game.player()->getPosition();
          input.key(XK_s, true);
          waitFor([&] { return horizontalDistance(game.player()->getPosition(), there) > kStill; },
                  std::chrono::seconds(5));
          input.key(XK_s, false);
        }
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["most_frames"] = mostFrames;
}
BENCHMARK(BM_KeyToBodyVelocity)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
