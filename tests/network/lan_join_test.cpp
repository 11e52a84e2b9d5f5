// "Join" over 127.0.0.1 with a real host world and a real joining game: the
// window's join request (190) joins the game heard last (186, a game heard)
// at the join port; the host sees the join, the joining game gets "All
// chunks sendt." and its player's reports move its avatar on the host. The
// window hears joining and joined, or that no game has been heard yet, or
// that LAN play could not join, or that the joined game has ended; after
// any of them, "Join" works again. A game
// heard from no address (as by the loopback) is reached on the loopback.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/ip/address.hpp>

#include "framework/Entity.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/sockets/LanGroup.h"
#include "game/network/NetworkWorld.h"
#include "game/network/NetworkWorldClient.h"
#include "network/LoopbackHost.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/ProcessingFixture.h"
#include "support/WaitFor.h"
#include "support/LoopbackSockets.h"

namespace lanjointest {

namespace msg = framework::messages;
using framework::Vector4d;
using Status = msg::LanStatusMessage;
using testsupport::waitFor;

bool isJoinStatus(Status::Status status) {
  return status == Status::kNoGameHeard || status == Status::kJoining || status == Status::kJoined ||
         status == Status::kJoinFailed || status == Status::kJoinEnded;
}

class LanJoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    processing = testsupport::makeProcessing();
    processing->getDispatcher().connect<Status>([this](const Status& m) {
      std::lock_guard<std::mutex> lock(mutex);
      if (isJoinStatus(m.getStatus())) joinStatuses.push_back(m);
    });
    // The host: "OpenLAN" on 127.0.0.1 at a port the system picks, without
    // the LAN group.
    host = nettest::makeLoopbackHost(processing, 0, nettest::recordedAvatars(processing, mutex, avatars));
    processing->send(msg::OpenToLanMessage());
    ASSERT_TRUE(waitFor([&] { return host->isOpen(); }));
  }
  void TearDown() override {
    for (const auto& game : games) game->close();
    games.clear();
    host->stop();
    host.reset();
    {
      std::lock_guard<std::mutex> lock(mutex);
      avatars.clear();
    }
    EXPECT_TRUE(testsupport::endProcessing(processing));
  }

  // A joining game as the World makes it: its handlers on the bus, joining
  // on the given port.
  std::shared_ptr<grelk::NetworkWorldClient> makeGame(std::uint16_t joinPort) {
    auto game = std::make_shared<grelk::NetworkWorldClient>(processing, grelk::AvatarMaker());
    game->setJoinPort(joinPort);
    game->connectHandlers();
    games.push_back(game);
    return game;
  }
  // As the host's listener tells it, from its own thread.
  void hear(const std::string& address) {
    std::thread([&] { processing->send(Status(Status::kGameHeard, 29463, address)); }).join();
  }
  // As the window's "Join" asks, from the menu's thread.
  void pressJoin() {
    std::thread([&] { processing->send(msg::JoinLanGameMessage()); }).join();
  }
  std::vector<Status> statuses() {
    std::lock_guard<std::mutex> lock(mutex);
    return joinStatuses;
  }
  std::vector<Status::Status> statusKinds() {
    std::vector<Status::Status> kinds;
    for (const Status& status : statuses()) kinds.push_back(status.getStatus());
    return kinds;
  }
  bool lastStatusIs(Status::Status status) {
    const auto all = statuses();
    return !all.empty() && all.back().getStatus() == status;
  }
  std::vector<std::shared_ptr<framework::Entity>> avatarList() {
    std::lock_guard<std::mutex> lock(mutex);
    return avatars;
  }

  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<grelk::NetworkWorld> host;
  std::vector<std::shared_ptr<grelk::NetworkWorldClient>> games;
  std::mutex mutex;
  std::vector<Status> joinStatuses;
  std::vector<std::shared_ptr<framework::Entity>> avatars;
};

TEST_F(LanJoinTest, JoinJoinsTheGameHeardAndTheJoinedPlayerReportsItsPosition) {
  testsupport::ManualClock clock;
  const auto game = makeGame(host->getPort());
  auto player = std::make_shared<framework::Entity>(Vector4d(5, 6, 7, 0), processing);
  game->setPlayerFinder([player] { return player; });
  hear("127.0.0.1");
  EXPECT_EQ(game->getGameHeard(), "127.0.0.1");

  pressJoin();
  ASSERT_TRUE(waitFor([&] { return game->hasAllChunks() && host->getJoinedCount() == 1; }));
  ASSERT_TRUE(waitFor([&] { return lastStatusIs(Status::kJoined); }));
  EXPECT_EQ(statusKinds(), (std::vector<Status::Status>{Status::kJoining, Status::kJoined}));
  for (const Status& status : statuses()) {
    EXPECT_EQ(status.getHost(), "127.0.0.1");
    EXPECT_EQ(status.getPort(), host->getPort());
  }
  // The player's first report makes its avatar on the host where it stands.
  ASSERT_TRUE(waitFor([&] { return avatarList().size() == 1; }));
  EXPECT_EQ(avatarList()[0]->getPosition(), Vector4d(5, 6, 7, 0));

  // A second press while joined opens nothing more and says where it is.
  pressJoin();
  ASSERT_TRUE(waitFor([&] { return statuses().size() == 3; }));
  EXPECT_EQ(statuses().back().getStatus(), Status::kJoined);
  EXPECT_EQ(host->getJoinedCount(), 1u);
}

TEST_F(LanJoinTest, NoGameHeardOrAFailedJoinIsSaidAndJoinWorksAfterwards) {
  struct Row {
    const char* what;
    bool heard;             // a game heard before "Join"
    Status::Status answer;  // what the window hears
    const char* logged;
  };
  const Row rows[] = {
      {"no game heard", false, Status::kNoGameHeard, "none has announced itself on the local network yet"},
      {"nothing listens at the game heard", true, Status::kJoinFailed, "Could not join the LAN game at 127.0.0.1:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testsupport::LogCapture log;
    {
      std::lock_guard<std::mutex> lock(mutex);
      joinStatuses.clear();
    }
    const auto game = makeGame(testsupport::freeLoopbackPort());
    if (row.heard) hear("127.0.0.1");
    pressJoin();
    ASSERT_TRUE(waitFor([&] { return lastStatusIs(row.answer); }));
    EXPECT_EQ(log.count(row.logged), 1u);
    EXPECT_FALSE(game->isConnected());
    EXPECT_EQ(host->getJoinedCount(), 0u);

    // The game heard now has a host at the join port: "Join" again joins.
    hear("127.0.0.1");
    game->setJoinPort(host->getPort());
    pressJoin();
    ASSERT_TRUE(waitFor([&] { return game->hasAllChunks() && lastStatusIs(Status::kJoined); }));
    EXPECT_EQ(host->getJoinedCount(), 1u);
    // It leaves: the next row's "Join" is for the next game alone.
    game->close();
    ASSERT_TRUE(waitFor([&] { return host->getJoinedCount() == 0; }));
  }
}

TEST_F(LanJoinTest, TheEndOfTheJoinedGameIsSaidAndJoinJoinsTheNextGameHeard) {
  const auto game = makeGame(host->getPort());
  hear("127.0.0.1");
  pressJoin();
  ASSERT_TRUE(waitFor([&] { return game->hasAllChunks() && lastStatusIs(Status::kJoined); }));

  // The host's game closes: the joined game hears of it and forgets the
  // host's players.
  host->stop();
  ASSERT_TRUE(waitFor([&] { return lastStatusIs(Status::kJoinEnded); }));
  EXPECT_EQ(statuses().back().getHost(), "127.0.0.1");
  EXPECT_FALSE(game->isConnected());
  EXPECT_TRUE(waitFor([&] { return !game->hasAllChunks(); }));

  // Another game opens and is heard: "Join" joins it.
  auto next = nettest::makeLoopbackHost(processing, 0, grelk::AvatarMaker());
  next->onStartServer();
  ASSERT_TRUE(waitFor([&] { return next->isOpen(); }));
  game->setJoinPort(next->getPort());
  hear("127.0.0.1");
  pressJoin();
  EXPECT_TRUE(waitFor([&] { return game->hasAllChunks() && next->getJoinedCount() == 1; }));
  EXPECT_TRUE(waitFor([&] { return lastStatusIs(Status::kJoined); }));
  game->close();
  next->stop();
}

TEST(LanGameAddress, AGameHeardFromNoAddressIsReachedOnTheLoopbackAndOthersWhereTheyAre) {
  const std::pair<const char*, const char*> rows[] = {
      {"0.0.0.0", "127.0.0.1"},
      {"::", "::1"},
      {"192.168.1.20", "192.168.1.20"},
      {"127.0.0.1", "127.0.0.1"},
      {"fe80::1", "fe80::1"},
  };
  for (const auto& [heard, reached] : rows) {
    EXPECT_EQ(framework::network::reachableAddressOf(boost::asio::ip::make_address(heard)).to_string(), reached)
        << heard;
  }
}

}  // namespace lanjointest
