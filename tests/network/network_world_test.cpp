// The LAN host over 127.0.0.1, as peers see it: the join sequence byte for
// byte, a second joiner that the first hears of, positions that make and
// move an avatar in a real Processing, a leave and a closed connection that
// take it away, a peer that never joined and is ignored, a taken port said
// in the log and to the window, and a joined game (NetworkWorldClient) that
// gets its id and "All chunks sendt." and whose reports, on the program
// clock, move its avatar on the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/network/NetworkWorld.h"
#include "game/network/NetworkWorldClient.h"
#include "network/LanPeerSocket.h"
#include "network/LoopbackHost.h"
#include "support/LogCapture.h"
#include "support/LoopbackSockets.h"
#include "support/ManualClock.h"
#include "support/ProcessingFixture.h"
#include "support/WaitFor.h"

namespace {

namespace msg = framework::messages;
using framework::Vector4d;
using nettest::Bytes;
using nettest::frameOf;
using nettest::LanPeerSocket;
using testsupport::waitFor;

Bytes joined(std::int32_t id, const std::string& name) {
  msg::ConnectMessage message(name);
  message.setClientId(id);
  return frameOf(message);
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class NetworkWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    processing = testsupport::makeProcessing();
    processing->getDispatcher().connect<msg::LanStatusMessage>([this](const msg::LanStatusMessage& m) {
      std::lock_guard<std::mutex> lock(mutex);
      statuses.push_back(m);
    });
  }
  void TearDown() override {
    if (host) host->stop();
    host.reset();
    {
      std::lock_guard<std::mutex> lock(mutex);
      avatars.clear();
    }
    EXPECT_TRUE(testsupport::endProcessing(processing));
  }

  // A host on 127.0.0.1 at the port (0: one the system picks), without the
  // LAN group, opened as "OpenLAN" opens it.
  void openHost(std::uint16_t port = 0) {
    host = nettest::makeLoopbackHost(processing, port, nettest::recordedAvatars(processing, mutex, avatars));
    processing->send(msg::OpenToLanMessage());
  }
  bool waitUntilOpen() {
    return waitFor([&] { return lastStatus().getStatus() != msg::LanStatusMessage::kNone; }) && host->isOpen();
  }
  msg::LanStatusMessage lastStatus() {
    std::lock_guard<std::mutex> lock(mutex);
    return statuses.empty() ? msg::LanStatusMessage() : statuses.back();
  }
  std::vector<std::shared_ptr<framework::Entity>> avatarList() {
    std::lock_guard<std::mutex> lock(mutex);
    return avatars;
  }
  bool inWorld(const std::shared_ptr<framework::Entity>& entity) {
    processing->requestFrame();
    const auto list = processing->getEntityList();
    return std::find(list.begin(), list.end(), entity) != list.end() &&
           entity->getStage() == framework::LifecycleHooks::Started;
  }
  bool gone(const std::shared_ptr<framework::Entity>& entity) {
    processing->requestFrame();
    const auto list = processing->getEntityList();
    return std::find(list.begin(), list.end(), entity) == list.end();
  }

  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<grelk::NetworkWorld> host;
  std::mutex mutex;
  std::vector<msg::LanStatusMessage> statuses;
  std::vector<std::shared_ptr<framework::Entity>> avatars;
};

TEST_F(NetworkWorldTest, JoinersGetTheJoinSequenceByteForByteAndASecondOpenLanKeepsThem) {
  openHost();
  ASSERT_TRUE(waitUntilOpen());
  EXPECT_EQ(lastStatus().getStatus(), msg::LanStatusMessage::kOpen);
  EXPECT_EQ(lastStatus().getPort(), host->getPort());

  LanPeerSocket first(host->getPort());
  first.send(msg::ConnectMessage("name1"));
  const Bytes firstSequence =
      concat({frameOf(msg::ClientIdMessage(1)), joined(1, "name1"), frameOf(msg::ChunksSentMessage("All chunks sendt."))});
  EXPECT_EQ(first.readExactly(firstSequence.size()), firstSequence);

  LanPeerSocket second(host->getPort());
  second.send(msg::ConnectMessage("name2"));
  msg::OtherClientsList before;
  before.add(1, "name1");
  const Bytes secondSequence = concat({frameOf(msg::ClientIdMessage(2)), frameOf(msg::OtherClientsMessage(before)),
                                       joined(2, "name2"), frameOf(msg::ChunksSentMessage("All chunks sendt."))});
  EXPECT_EQ(second.readExactly(secondSequence.size()), secondSequence);
  EXPECT_EQ(first.readExactly(joined(2, "name2").size()), joined(2, "name2"));
  EXPECT_EQ(host->getJoinedCount(), 2u);

  // "OpenLAN" again while open: the same server goes on, the players stay.
  const std::uint16_t port = host->getPort();
  processing->send(msg::OpenToLanMessage());
  ASSERT_TRUE(waitFor([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return statuses.size() == 2;
  }));
  EXPECT_EQ(lastStatus().getStatus(), msg::LanStatusMessage::kOpen);
  EXPECT_EQ(host->getPort(), port);
  EXPECT_EQ(host->getJoinedCount(), 2u);
  LanPeerSocket third(port);
  third.send(msg::ConnectMessage("name3"));
  const auto id = third.next();
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(id->payload, (Bytes{3, 0, 0, 0}));
}

TEST_F(NetworkWorldTest, AvatarsFollowJoinedPlayersAndGoWithThem) {
  testsupport::LogCapture log;
  openHost();
  ASSERT_TRUE(waitUntilOpen());

  // A peer that never joined is ignored, and said so.
  LanPeerSocket stranger(host->getPort());
  stranger.send(msg::PositionMessage(1.0, Vector4d(9, 9, 9, 0)));
  ASSERT_TRUE(waitFor([&] { return log.contains("from a peer that has not joined"); }));
  EXPECT_TRUE(avatarList().empty());

  LanPeerSocket leaving(host->getPort());
  leaving.send(msg::ConnectMessage("leaving"));
  leaving.send(msg::PositionMessage(1.0, Vector4d(1, 2, 3, 0)));
  LanPeerSocket closing(host->getPort());
  closing.send(msg::ConnectMessage("closing"));
  closing.send(msg::PositionMessage(1.0, Vector4d(4, 5, 6, 0)));
  ASSERT_TRUE(waitFor([&] { return avatarList().size() == 2; }));
  const auto avatars = avatarList();
  ASSERT_TRUE(waitFor([&] { return inWorld(avatars[0]) && inWorld(avatars[1]); }));

  // A leave: the host closes that connection and the avatar goes.
  leaving.send(msg::DisconnectMessage(1, "leaving"));
  EXPECT_TRUE(leaving.closedByHost());
  // A peer that just goes: its avatar goes too.
  closing.close();
  EXPECT_TRUE(waitFor([&] { return gone(avatars[0]) && gone(avatars[1]); }));
  EXPECT_TRUE(waitFor([&] { return host->getJoinedCount() == 0; }));
}

TEST_F(NetworkWorldTest, AConnectionThatHasNotJoinedAfterTenSecondsIsClosed) {
  testsupport::ManualClock clock;
  testsupport::LogCapture log;
  openHost();
  ASSERT_TRUE(waitUntilOpen());
  LanPeerSocket idle(host->getPort());
  idle.send(msg::PositionMessage(1.0, Vector4d(1, 1, 1, 0)));
  ASSERT_TRUE(waitFor([&] { return log.contains("from a peer that has not joined"); }));
  LanPeerSocket player(host->getPort());
  player.send(msg::ConnectMessage("player"));
  ASSERT_TRUE(player.next().has_value());  // joined

  clock.advance(10.0);
  EXPECT_TRUE(idle.closedByHost());
  EXPECT_EQ(log.count("Closed a LAN connection that did not join within 10 seconds"), 1u);
  // The joined player stays.
  player.send(msg::PositionMessage(1.0, Vector4d(2, 2, 2, 0)));
  EXPECT_TRUE(waitFor([&] { return avatarList().size() == 1; }));
  EXPECT_EQ(host->getJoinedCount(), 1u);
}

TEST_F(NetworkWorldTest, ATakenPortIsSaidInTheLogAndToTheWindow) {
  testsupport::LogCapture log;
  boost::asio::io_context context;
  auto taken = testsupport::openLoopbackAcceptor(context);
  const std::uint16_t port = taken.local_endpoint().port();
  openHost(port);
  ASSERT_TRUE(waitFor([&] { return lastStatus().getStatus() != msg::LanStatusMessage::kNone; }));
  EXPECT_EQ(lastStatus().getStatus(), msg::LanStatusMessage::kPortTaken);
  EXPECT_EQ(lastStatus().getPort(), port);
  EXPECT_FALSE(host->isOpen());
  EXPECT_EQ(log.count({"[error] ", "not open to the local network", std::to_string(port)}), 1u);
}

TEST_F(NetworkWorldTest, AJoinedGameGetsItsIdAndReportsItsPlayerOnTheProgramClock) {
  testsupport::ManualClock clock;
  openHost();
  ASSERT_TRUE(waitUntilOpen());

  auto player = std::make_shared<framework::Entity>(Vector4d(5, 6, 7, 0), processing);
  player->init();
  auto client = std::make_shared<grelk::NetworkWorldClient>(processing, grelk::AvatarMaker());
  client->setPlayer(player);
  client->connect("127.0.0.1", std::to_string(host->getPort()));
  ASSERT_TRUE(waitFor([&] { return client->hasAllChunks(); }));
  EXPECT_EQ(client->getOwnId(), 1);
  EXPECT_EQ(client->getName().rfind("name", 0), 0u);

  // The first report goes at once and makes the avatar there.
  ASSERT_TRUE(waitFor([&] { return avatarList().size() == 1; }));
  const auto avatar = avatarList()[0];
  EXPECT_EQ(avatar->getPosition(), Vector4d(5, 6, 7, 0));
  ASSERT_TRUE(waitFor([&] { return inWorld(avatar); }));

  // The next one only when 200 ms have passed on the program clock.
  player->getDispatcher().send(msg::PositionMessage(1.0, Vector4d(8, 9, 10, 0)));
  clock.set(clock.now() + 0.2);
  EXPECT_TRUE(waitFor([&] { return avatar->getPosition() == Vector4d(8, 9, 10, 0); }));

  client->close();
  EXPECT_TRUE(waitFor([&] { return host->getJoinedCount() == 0; }));
  EXPECT_TRUE(waitFor([&] { return gone(avatar); }));
  player->shutdown();  // its own handlers keep an initialised entity
}

TEST_F(NetworkWorldTest, AJoinedGameSeesTheOtherPlayerWhereTheHostSaysItIs) {
  testsupport::ManualClock clock;
  openHost();
  ASSERT_TRUE(waitUntilOpen());
  const std::string port = std::to_string(host->getPort());

  auto first = std::make_shared<framework::Entity>(Vector4d(1, 2, 3, 0), processing);
  auto firstGame = std::make_shared<grelk::NetworkWorldClient>(processing, grelk::AvatarMaker());
  firstGame->setPlayer(first);
  firstGame->connect("127.0.0.1", port);
  ASSERT_TRUE(waitFor([&] { return firstGame->hasAllChunks() && avatarList().size() == 1; }));

  std::mutex seenMutex;
  std::vector<Vector4d> seen;
  auto second = std::make_shared<framework::Entity>(Vector4d(7, 8, 9, 0), processing);
  auto secondGame = std::make_shared<grelk::NetworkWorldClient>(processing, [&](const Vector4d& position) {
    std::lock_guard<std::mutex> lock(seenMutex);
    seen.push_back(position);
    return std::shared_ptr<framework::Entity>();
  });
  secondGame->setPlayer(second);
  secondGame->connect("127.0.0.1", port);
  ASSERT_TRUE(waitFor([&] { return secondGame->hasAllChunks() && avatarList().size() == 2; }));
  EXPECT_EQ(secondGame->getOwnId(), 2);
  EXPECT_EQ(secondGame->getPlayerCount(), 1u);  // the first, from the host's list

  // The host sends where everyone is on its next 200 ms; the second game
  // shows the first player there, and not itself.
  clock.advance(0.2);
  ASSERT_TRUE(waitFor([&] {
    std::lock_guard<std::mutex> lock(seenMutex);
    return !seen.empty();
  }));
  {
    std::lock_guard<std::mutex> lock(seenMutex);
    EXPECT_EQ(seen, std::vector<Vector4d>{Vector4d(1, 2, 3, 0)});
  }
  secondGame->close();
  firstGame->close();
}

}  // namespace
