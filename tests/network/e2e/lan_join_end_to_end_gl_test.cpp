// The LAN game end to end, in two processes. This one runs the game as the
// host in its own window (OpenGL under Xvfb) and drives it by real X events
// only: the start menu's Multiplayer, then the multiplayer window's
// "OpenLAN", which opens the game on 127.0.0.1 at the port the test picked
// (the "--port" option). The other process is the game's command-line
// client (tools/lan_client): it joins there, logs the host's "All chunks
// sendt." and walks. Its position reports must move its avatar in the
// host's world step by step along its walk, and its leave must take the
// avatar out. Each step's picture is kept under build/lan-screenshots/.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/app/LanPlay.h"
#include "game/gui/MultiplayerOptions.h"
#include "game/gui/StartMenu.h"
#include "game/gui/WindowTypes.h"
#include "game/network/NetworkWorld.h"
#include "network/e2e/LanClientProcess.h"
#include "network/e2e/WalkWatch.h"
// Last: it brings Xlib, whose macros (None, Bool, KeyPress, ...) would
// clash with the engine's and the game's names.
#include "app/EndToEndTestSupport.h"
#include "support/LoopbackSockets.h"

namespace lan_join_end_to_end_gl_test {

class LanJoinEndToEnd : public endtoend::GameMenusTest {
 protected:
  LanJoinEndToEnd() : GameMenusTest("lan-screenshots") {}

  void SetUp() override {
    GameMenusTest::SetUp();
    // The host as the program makes it, but on 127.0.0.1 and without the
    // LAN group, which belongs to a network namespace of a test's own.
    grelk::LanPlaySettings settings;
    settings.address = "127.0.0.1";
    settings.multicast = false;
    grelk::installLanPlay(parts, settings);
  }

  // The World at its start menu, its host listening on the port option.
  void startAtTheMenuWithPort(std::uint16_t port) {
    makeOptions({"--port", std::to_string(port)});
    startWorld();
    ASSERT_FALSE(HasFailure());
    gui = std::dynamic_pointer_cast<grelk::GUI>(world->getGui());
    ASSERT_NE(gui, nullptr) << "the World made no menus";
    findGameWindow();
  }
};

TEST_F(LanJoinEndToEnd, AClientProcessJoinsTheGameOpenedByOpenLanAndItsReportsMoveItsAvatar) {
  const std::uint16_t port = testsupport::freeLoopbackPort();
  startAtTheMenuWithPort(port);
  ASSERT_FALSE(HasFailure());
  const std::shared_ptr<grelk::NetworkWorld> host = world->getNetworkHost();
  ASSERT_NE(host, nullptr) << "the World made no LAN host";
  EXPECT_FALSE(host->isOpen()) << "the game was open to the network before OpenLAN";

  // 1. The start menu's Multiplayer opens the multiplayer window.
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kStartMenu); })) << "no start menu at the start";
  const auto startMenu = menu<grelk::gui::StartMenu>(grelk::gui::kStartMenu);
  ASSERT_NE(startMenu, nullptr);
  snapshot("1_start_menu");
  clickAt(rectOf([&] { return startMenu->getMultiplayerButton(); }));
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kMultiplayerOptions); })) << "Multiplayer opened nothing";
  const auto multiplayer = menu<grelk::gui::MultiplayerOptions>(grelk::gui::kMultiplayerOptions);
  ASSERT_NE(multiplayer, nullptr);
  snapshot("2_multiplayer");

  // 2. "OpenLAN" opens the game on the port, and the window says so.
  clickAt(rectOf([&] { return multiplayer->getOpenLanButton(); }));
  ASSERT_TRUE(waitFor([&] { return host->isOpen(); })) << "OpenLAN did not open the game to the network";
  EXPECT_EQ(host->getPort(), port);
  const auto status = [&] { return textOf([&] { return multiplayer->getStatusLine(); }); };
  const std::string portText = " " + std::to_string(port);
  EXPECT_TRUE(waitFor([&] {
    const std::string text = status();
    return text.size() > portText.size() && text.compare(text.size() - portText.size(), portText.size(), portText) == 0;
  })) << "the status line says \"" << status() << "\", not the port " << port;
  snapshot("3_open_to_lan");

  // 3. The client joins from its own process: its id, then "All chunks sendt.".
  lantest::LanClientProcess client;
  client.start({"--host", "127.0.0.1", "--port", std::to_string(port)});
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(client.waitForLog("All chunks sendt.")) << client.transcript();
  EXPECT_TRUE(client.waitForOutput(" with id 1\n")) << client.transcript();
  EXPECT_EQ(host->getJoinedCount(), 1u);

  // 4. Its reports put its avatar into the host's world on its walk, and
  //    later reports move that same avatar on along it.
  std::optional<lantest::OnTheWalk> avatar;
  ASSERT_TRUE(waitFor([&] { return (avatar = lantest::findOnTheWalk(*bus())).has_value(); }))
      << "no avatar on the client's walk in the host's world\n"
      << client.transcript();
  ASSERT_TRUE(waitFor([&] { return lantest::movedOnFrom(*avatar); }))
      << "the avatar stayed at step " << avatar->step << " of the walk";
  EXPECT_TRUE(lantest::isIn(*bus(), avatar->entity));

  // 5. The client leaves: it ends by itself and its avatar goes.
  EXPECT_EQ(client.leave(), 0) << client.transcript();
  EXPECT_TRUE(waitFor([&] { return !lantest::isIn(*bus(), avatar->entity); }))
      << "the avatar stayed after its player left";
  EXPECT_TRUE(waitFor([&] { return host->getJoinedCount() == 0; }));
}

}  // namespace lan_join_end_to_end_gl_test
