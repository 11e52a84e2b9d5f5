// The LAN host in a real World on the null driver, made by the program's
// own maker: the World's init stage makes it, "OpenLAN" (183 on the World's
// Processing) opens it on the "--port" option, a peer on 127.0.0.1 joins
// and its position puts an avatar into the World's world, and the World's
// stop closes the host with its peers and avatars.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>

#include "app/WorldTestSupport.h"
#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/app/LanPlay.h"
#include "game/network/NetworkWorld.h"
#include "network/LanPeerSocket.h"
#include "support/LoopbackSockets.h"

namespace {

namespace msg = framework::messages;
using framework::Vector4d;

// A port nothing listens on just now.
std::uint16_t freePort() {
  boost::asio::io_context context;
  auto acceptor = testsupport::openLoopbackAcceptor(context);
  return acceptor.local_endpoint().port();
}

class LanWorld : public worldtest::WorldFixture {};

TEST_F(LanWorld, OpenLanOpensTheHostOnThePortOptionAndPeersGetAvatarsInTheWorld) {
  grelk::LanPlaySettings settings;
  settings.address = "127.0.0.1";
  settings.multicast = false;
  grelk::installLanPlay(parts, settings);
  const std::uint16_t port = freePort();
  makeOptions({"--port", std::to_string(port)});
  startWorld();
  const std::shared_ptr<grelk::NetworkWorld> host = world->getNetworkHost();
  ASSERT_TRUE(host);
  EXPECT_FALSE(host->isOpen());

  bus()->send(msg::OpenToLanMessage());
  ASSERT_TRUE(waitFor([&] { return host->isOpen(); }));
  EXPECT_EQ(host->getPort(), port);

  nettest::LanPeerSocket peer(port);
  peer.send(msg::ConnectMessage("visitor"));
  ASSERT_TRUE(peer.next().has_value());  // its id
  peer.send(msg::PositionMessage(1.0, Vector4d(3.0, 40.0, 5.0, 0.0)));
  const auto avatarThere = [&] {
    for (const auto& entity : bus()->getEntityList()) {
      if (entity->getPosition() == Vector4d(3.0, 40.0, 5.0, 0.0) &&
          entity->getStage() == framework::LifecycleHooks::Started) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(waitFor(avatarThere));

  stopWorld();
  EXPECT_FALSE(host->isOpen());
  EXPECT_TRUE(peer.closedByHost());
}

}  // namespace
