// The LAN game's command-line client (tools/lan_client) as a process of its
// own, against the game's host world in this one (NetworkWorld over a real
// Processing, no window, 127.0.0.1 at a port the system picks): it joins,
// its walk moves its avatar and it leaves when its input ends; it ends by
// itself when the host ends the game or when it cannot join; a wrong
// command line is refused.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Entity.h"
#include "game/network/NetworkWorld.h"
#include "network/e2e/LanClientProcess.h"
#include "network/e2e/WalkWatch.h"
#include "support/ProcessingFixture.h"
#include "support/WaitFor.h"
#include "support/LoopbackSockets.h"

namespace {

using testsupport::waitFor;

class LanClientProgram : public ::testing::Test {
 protected:
  void SetUp() override { processing = testsupport::makeProcessing(); }
  void TearDown() override {
    if (host) host->stop();
    host.reset();
    EXPECT_TRUE(testsupport::endProcessing(processing));
  }

  // The host on 127.0.0.1 at a port the system picks, opened as "OpenLAN"
  // opens it, without the LAN group; its avatars are plain entities.
  void openHost() {
    grelk::LanHostOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.multicast = false;
    const std::weak_ptr<framework::Processing> world = processing;
    options.makeAvatar = [world](const framework::Vector4d& position) -> std::shared_ptr<framework::Entity> {
      const auto into = world.lock();
      if (!into) return nullptr;
      auto avatar = std::make_shared<framework::Entity>(position, into);
      into->addEntity(avatar);
      return avatar;
    };
    host = std::make_shared<grelk::NetworkWorld>(processing, options);
    host->connectHandlers();
    host->onStartServer();
    ASSERT_TRUE(waitFor([&] { return host->isOpen(); }));
  }

  // The client joined, and its avatar on the host standing on its walk.
  std::optional<lantest::OnTheWalk> join(lantest::LanClientProcess& client) {
    client.start({"--port", std::to_string(host->getPort())});
    EXPECT_TRUE(client.waitForLog("The LAN host says: All chunks sendt.")) << client.transcript();
    EXPECT_TRUE(client.waitForOutput(" with id 1\n")) << client.transcript();
    std::optional<lantest::OnTheWalk> avatar;
    EXPECT_TRUE(waitFor([&] {
      processing->requestFrame();  // the avatar joins the world at a frame
      return (avatar = lantest::findOnTheWalk(*processing)).has_value();
    })) << client.transcript();
    return avatar;
  }
  bool gone(const std::shared_ptr<framework::Entity>& entity) {
    processing->requestFrame();
    return !lantest::isIn(*processing, entity);
  }

  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<grelk::NetworkWorld> host;
};

TEST_F(LanClientProgram, JoinsWalksItsAvatarAlongAndLeavesWhenItsInputEnds) {
  openHost();
  lantest::LanClientProcess client;
  const std::optional<lantest::OnTheWalk> avatar = join(client);
  ASSERT_TRUE(avatar.has_value());
  EXPECT_TRUE(waitFor([&] { return lantest::movedOnFrom(*avatar); }))
      << "the avatar stayed at step " << avatar->step << " of the walk";

  EXPECT_EQ(client.leave(), 0) << client.transcript();
  EXPECT_NE(client.output().find("left"), std::string::npos) << client.transcript();
  EXPECT_TRUE(waitFor([&] { return host->getJoinedCount() == 0 && gone(avatar->entity); }));
}

TEST_F(LanClientProgram, EndsWhenTheHostEndsTheGame) {
  openHost();
  lantest::LanClientProcess client;
  ASSERT_TRUE(join(client).has_value());
  host->stop();
  EXPECT_EQ(client.end(), 3) << client.transcript();
  EXPECT_NE(client.output().find("the host ended the game"), std::string::npos) << client.transcript();
}

TEST(LanClientProgramRuns, EndWithTheirExitCodeAndSayWhy) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{}, 2, "--port needs a port"},
      {{"--port", "0"}, 2, "--port needs a port"},
      {{"--port", "65536"}, 2, "--port needs a port"},
      {{"--port", "29463x"}, 2, "--port needs a port"},
      {{"--port", "-1"}, 2, "--port needs a port"},
      {{"--port", "29463", "--join-seconds", "0"}, 2, "--join-seconds needs"},
      {{"--port", "29463", "--colour", "red"}, 2, "unknown option --colour"},
      {{"--port"}, 2, "--port needs a value"},
      {{"--port", std::to_string(testsupport::freeLoopbackPort()), "--join-seconds", "1"},
       1,
       "failed: not joined at 127.0.0.1:"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    SCOPED_TRACE(shown);
    lantest::LanClientProcess client;
    client.start(c.arguments);
    EXPECT_EQ(client.end(), c.exitCode) << client.transcript();
    EXPECT_NE(client.output().find(c.said), std::string::npos) << client.transcript();
  }
}

}  // namespace
