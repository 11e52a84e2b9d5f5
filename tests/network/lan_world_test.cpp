// The LAN host in a real World on the null driver, made by the program's
// own maker: the World's init stage makes it, "OpenLAN" (183 on the World's
// Processing) opens it on the "--port" option, a peer on 127.0.0.1 joins
// and its position puts an avatar into the World's world, and the World's
// stop closes the host with its peers and avatars. The World's own client,
// made by the program's maker, joins the game heard on the "--port" option
// when "Join" is pressed and reports the running game's player.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/WorldTestSupport.h"
#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/LifecycleHooks.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/app/LanPlay.h"
#include "game/network/NetworkWorld.h"
#include "network/LanPeerSocket.h"
#include "network/LoopbackHost.h"
#include "support/LoopbackSockets.h"

namespace {

namespace msg = framework::messages;
using framework::Vector4d;

class LanWorld : public worldtest::WorldFixture {
 protected:
  // The World with the program's LAN makers (127.0.0.1, no LAN group) and
  // "--port" at a free port, started; its host.
  std::shared_ptr<grelk::NetworkWorld> startLanWorld() {
    grelk::LanPlaySettings settings;
    settings.address = "127.0.0.1";
    settings.multicast = false;
    grelk::installLanPlay(parts, settings);
    port = testsupport::freeLoopbackPort();
    makeOptions({"--port", std::to_string(port)});
    startWorld();
    return world->getNetworkHost();
  }

  // A started entity at the position in the World's world.
  bool entityAt(const Vector4d& position) {
    for (const auto& entity : bus()->getEntityList()) {
      if (entity->getPosition() == position && entity->getStage() == framework::LifecycleHooks::Started) return true;
    }
    return false;
  }

  std::uint16_t port = 0;
};

TEST_F(LanWorld, OpenLanOpensTheHostOnThePortOptionAndPeersGetAvatarsInTheWorld) {
  const std::shared_ptr<grelk::NetworkWorld> host = startLanWorld();
  ASSERT_TRUE(host);
  EXPECT_FALSE(host->isOpen());

  bus()->send(msg::OpenToLanMessage());
  ASSERT_TRUE(waitFor([&] { return host->isOpen(); }));
  EXPECT_EQ(host->getPort(), port);

  nettest::LanPeerSocket peer(port);
  peer.send(msg::ConnectMessage("visitor"));
  ASSERT_TRUE(peer.next().has_value());  // its id
  peer.send(msg::PositionMessage(1.0, Vector4d(3.0, 40.0, 5.0, 0.0)));
  EXPECT_TRUE(waitFor([&] { return entityAt(Vector4d(3.0, 40.0, 5.0, 0.0)); }));

  stopWorld();
  EXPECT_FALSE(host->isOpen());
  EXPECT_TRUE(peer.closedByHost());
}

TEST_F(LanWorld, JoinJoinsTheGameHeardOnThePortOptionAndReportsTheRunningGamesPlayer) {
  const std::shared_ptr<grelk::NetworkWorld> host = startLanWorld();
  ASSERT_TRUE(host);
  bus()->send(msg::OpenToLanMessage());
  ASSERT_TRUE(waitFor([&] { return host->isOpen(); }));

  // The running game's player; this game joins the one heard, which is
  // itself here, as 127.0.0.1 is all a test may reach.
  const Vector4d standing(12.0, 34.0, 56.0, 0.0);
  auto player = std::make_shared<framework::Entity>(standing, bus());
  grelk::Gamestate::get().setPlayer(player);
  bus()->send(msg::LanStatusMessage(msg::LanStatusMessage::kGameHeard, port, "127.0.0.1"));
  bus()->send(msg::JoinLanGameMessage());
  ASSERT_TRUE(waitFor([&] { return host->getJoinedCount() == 1; }));
  EXPECT_TRUE(waitFor([&] { return entityAt(standing); })) << "the joined player's avatar on the host";

  stopWorld();
  grelk::Gamestate::get().setPlayer(nullptr);
}

}  // namespace
