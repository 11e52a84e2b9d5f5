// The host's records of the LAN game, fed packets as its transport hands
// them on: the join sequence byte for byte, a second joiner, positions that
// make and move avatars in a real Processing, a leave and a closed
// connection that take the record and the avatar away, and what the host
// refuses: more than 16 players, a second join on one connection, anything
// from a connection that never joined, positions that are not finite; and
// players who join and leave endlessly cannot fill the log.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/network/LanHostPeers.h"
#include "network/RecordingLinks.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/ProcessingFixture.h"
#include "support/WaitFor.h"

namespace {

namespace msg = framework::messages;
using framework::Vector4d;
using nettest::deliverFrom;
using nettest::payloadOf;
using Bytes = std::vector<std::uint8_t>;

class LanHostPeersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    processing = testsupport::makeProcessing();
    peers = std::make_unique<grelk::LanHostPeers>(links, [this](const Vector4d& position) {
      auto avatar = std::make_shared<framework::Entity>(position, processing);
      avatars.push_back(avatar);
      processing->addEntity(avatar);
      return avatar;
    });
  }
  void TearDown() override {
    peers.reset();
    avatars.clear();
    EXPECT_TRUE(testsupport::endProcessing(processing));
  }

  void join(grelk::PeerId peer, const std::string& name) {
    deliverFrom(*peers, peer, 171, payloadOf(msg::ConnectMessage(name)));
  }
  void report(grelk::PeerId peer, const Vector4d& position) {
    deliverFrom(*peers, peer, 136, payloadOf(msg::PositionMessage(1.0, position)));
  }
  // Frames until the entity is in the world (started) or out of it.
  bool inWorld(const std::shared_ptr<framework::Entity>& entity) {
    const auto list = processing->getEntityList();
    for (const auto& e : list) {
      if (e == entity) return true;
    }
    return false;
  }
  bool waitUntilInWorld(const std::shared_ptr<framework::Entity>& entity, bool wanted) {
    return testsupport::waitFor([&] {
      processing->requestFrame();
      return inWorld(entity) == wanted && (!wanted || entity->getStage() == framework::LifecycleHooks::Started);
    });
  }
  static Bytes joined(std::int32_t id, const std::string& name) {
    msg::ConnectMessage message(name);
    message.setClientId(id);
    return payloadOf(message);
  }

  std::shared_ptr<framework::Processing> processing;
  nettest::RecordingLinks links;
  std::vector<std::shared_ptr<framework::Entity>> avatars;
  std::unique_ptr<grelk::LanHostPeers> peers;
};

TEST_F(LanHostPeersTest, JoinersGetTheirIdWhoIsThereTheirJoinAndAllChunksSent) {
  join(10, "name1");
  const auto first = links.to(10);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].id, 174);
  EXPECT_EQ(first[0].payload, (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(first[1].id, 171);
  EXPECT_EQ(first[1].payload, (Bytes{1, 0, 0, 0, 5, 0, 0, 0, 'n', 'a', 'm', 'e', '1'}));
  EXPECT_EQ(first[2].id, 178);
  EXPECT_EQ(first[2].payload, payloadOf(msg::ChunksSentMessage("All chunks sendt.")));

  join(20, "name2");
  const auto second = links.to(20);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[0].payload, (Bytes{2, 0, 0, 0}));
  EXPECT_EQ(second[1].id, 175);  // who joined before
  msg::OtherClientsList before;
  before.add(1, "name1");
  EXPECT_EQ(second[1].payload, payloadOf(msg::OtherClientsMessage(before)));
  EXPECT_EQ(second[2].payload, joined(2, "name2"));
  EXPECT_EQ(second[3].id, 178);
  // The first hears of the second.
  ASSERT_EQ(links.to(10).size(), 4u);
  EXPECT_EQ(links.to(10)[3].id, 171);
  EXPECT_EQ(links.to(10)[3].payload, joined(2, "name2"));
  EXPECT_EQ(peers->getJoinedCount(), 2u);
}

TEST_F(LanHostPeersTest, PositionsMakeAndMoveAnAvatarAndALeaveOrACloseRemovesIt) {
  join(1, "a");
  join(2, "b");
  report(1, Vector4d(1.0, 2.0, 3.0, 0.0));
  ASSERT_EQ(avatars.size(), 1u);
  ASSERT_TRUE(waitUntilInWorld(avatars[0], true));
  EXPECT_EQ(avatars[0]->getPosition(), Vector4d(1.0, 2.0, 3.0, 0.0));
  report(1, Vector4d(4.0, 5.0, 6.0, 0.0));
  EXPECT_EQ(avatars.size(), 1u);
  EXPECT_EQ(avatars[0]->getPosition(), Vector4d(4.0, 5.0, 6.0, 0.0));
  report(2, Vector4d(7.0, 8.0, 9.0, 0.0));
  ASSERT_EQ(avatars.size(), 2u);

  // Everyone joined hears every position.
  links.sent.clear();
  peers->sendPositionsIfMoved();
  ASSERT_EQ(links.to(1).size(), 1u);
  EXPECT_EQ(links.to(1)[0].id, 177);
  msg::OtherClientsPositionData both;
  both.add(1, Vector4d(4.0, 5.0, 6.0, 0.0));
  both.add(2, Vector4d(7.0, 8.0, 9.0, 0.0));
  EXPECT_EQ(links.to(2)[0].payload, payloadOf(msg::OtherClientsPositionsMessage(both)));
  links.sent.clear();
  peers->sendPositionsIfMoved();  // nothing moved since
  EXPECT_TRUE(links.sent.empty());

  // A leave: the record and the avatar go, the connection is closed and the
  // other player hears of it.
  deliverFrom(*peers, 1, 172, payloadOf(msg::DisconnectMessage(1, "a")));
  EXPECT_EQ(links.closed, (std::vector<grelk::PeerId>{1}));
  EXPECT_EQ(peers->findJoined(1), nullptr);
  EXPECT_TRUE(waitUntilInWorld(avatars[0], false));
  ASSERT_EQ(links.to(2).size(), 1u);
  EXPECT_EQ(links.to(2)[0].payload, payloadOf(msg::DisconnectMessage(1, "a")));

  // A connection that simply ends goes the same way.
  ASSERT_TRUE(waitUntilInWorld(avatars[1], true));
  peers->onClosed(2);
  EXPECT_EQ(peers->getJoinedCount(), 0u);
  EXPECT_TRUE(waitUntilInWorld(avatars[1], false));
}

TEST_F(LanHostPeersTest, WhatAPeerMayNotDoIsRefusedAndLoggedSparingly) {
  testsupport::ManualClock clock;
  testsupport::LogCapture log;
  // Never joined: ignored, one line for a burst.
  for (int i = 0; i < 100; ++i) report(5, Vector4d(1.0, 1.0, 1.0, 0.0));
  deliverFrom(*peers, 5, 172, payloadOf(msg::DisconnectMessage(0, "x")));
  EXPECT_TRUE(avatars.empty());
  EXPECT_TRUE(links.sent.empty());
  EXPECT_EQ(log.count("from a peer that has not joined"), 1u);
  clock.set(clock.now() + 5.0);
  report(5, Vector4d(1.0, 1.0, 1.0, 0.0));
  EXPECT_EQ(log.count({"from a peer that has not joined", "(100 more such lines held back)"}), 1u);
  EXPECT_EQ(peers->getRefusedCount(), 102u) << "every packet ignored is counted, logged or not";

  // A second join on one connection changes nothing.
  join(6, "first");
  join(6, "second");
  EXPECT_EQ(peers->getJoinedCount(), 1u);
  EXPECT_EQ(peers->findJoined(6)->getName(), "first");
  EXPECT_EQ(links.to(6).size(), 3u);

  // Positions that are not finite or lie far out are refused.
  report(6, Vector4d(std::nan(""), 0.0, 0.0, 0.0));
  report(6, Vector4d(0.0, 1.0e12, 0.0, 0.0));
  EXPECT_TRUE(avatars.empty());
  EXPECT_EQ(log.count("Refused network message 136"), 1u);  // one line for the burst

  // A bad name refuses the join without an id.
  deliverFrom(*peers, 7, 171, Bytes{0, 0, 0, 0, 3, 0, 0, 0, 'a', 0x07, 'b'});
  EXPECT_EQ(peers->findJoined(7), nullptr);
  EXPECT_TRUE(links.to(7).empty());
  EXPECT_EQ(peers->getRefusedCount(), 106u) << "the second join, two positions and the bad name";

  // At most 16 players: the 17th join closes its connection.
  for (grelk::PeerId peer = 100; peer < 115; ++peer) join(peer, "p" + std::to_string(peer));
  EXPECT_EQ(peers->getJoinedCount(), 16u);
  join(200, "late");
  EXPECT_EQ(peers->getJoinedCount(), 16u);
  EXPECT_TRUE(links.to(200).empty());
  EXPECT_EQ(links.closed, (std::vector<grelk::PeerId>{200}));
  EXPECT_EQ(log.count("Refused a join: the LAN game holds 16 players already"), 1u);
}

TEST_F(LanHostPeersTest, JoinAndLeaveLinesAreHeldToTwentyInTenSecondsAndTheRestCounted) {
  testsupport::ManualClock clock;
  testsupport::LogCapture log;
  clock.set(100.0);  // whole seconds: the window's end falls exactly where set
  const auto playerLines = [&] { return log.count("Player "); };
  // Peers that join and leave as fast as they can: one line each way.
  grelk::PeerId peer = 1;
  const auto joinAndLeave = [&] {
    join(peer, "p" + std::to_string(peer));
    deliverFrom(*peers, peer, 172, payloadOf(msg::DisconnectMessage(0, "")));
    ++peer;
  };
  for (int i = 0; i < 30; ++i) joinAndLeave();  // 60 lines' worth
  EXPECT_EQ(playerLines(), grelk::LanHostPeers::kPlayerLines);
  EXPECT_EQ(log.count({"Player 1 \"p1\" joined the LAN game"}), 1u);
  EXPECT_EQ(log.count({"Player 1 \"p1\" left"}), 1u);
  EXPECT_EQ(peers->getJoinedCount(), 0u) << "held-back lines hold nothing else back";

  // Just short of the window nothing more is shown; then the next line says
  // how many were held back.
  clock.set(100.0 + grelk::LanHostPeers::kPlayerLineWindow - 0.001);
  joinAndLeave();
  EXPECT_EQ(playerLines(), grelk::LanHostPeers::kPlayerLines);
  clock.set(100.0 + grelk::LanHostPeers::kPlayerLineWindow);
  join(peer, "late");
  EXPECT_EQ(log.count({"Player 32 \"late\" joined the LAN game", "(42 more such lines held back)"}), 1u);
  EXPECT_EQ(playerLines(), grelk::LanHostPeers::kPlayerLines + 1);
}

}  // namespace
