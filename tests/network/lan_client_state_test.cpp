// A joined game's records of the LAN game, fed what a host sends: its own
// id, the players the host names (by list, by join, by leave), their
// positions turned into avatars in a real Processing, the all-chunks notice,
// chunks and craters handed on only when their values are in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/Entity.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/network/LanClientState.h"
#include "game/network/PositionReports.h"
#include "network/RecordingLinks.h"
#include "support/LogCapture.h"
#include "support/ProcessingFixture.h"
#include "support/WaitFor.h"

namespace {

namespace msg = framework::messages;
using framework::Vector4d;
using nettest::deliver;
using nettest::payloadOf;

// Each test gets its own state over a real Processing, and messages reach the state as encoded
// payloads, so decoding is tested along with the records.
class LanClientStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    processing = testsupport::makeProcessing();
    // The maker keeps a reference to each avatar it makes, so the size of the avatars list tells
    // how often the state asked for a new one.
    state = std::make_unique<grelk::LanClientState>([this](const Vector4d& position) {
      auto avatar = std::make_shared<framework::Entity>(position, processing);
      avatars.push_back(avatar);
      processing->addEntity(avatar);
      return avatar;
    });
  }
  void TearDown() override {
    // The state goes first because its avatar maker works through this fixture's processing and
    // list. The test's own references go next, before the processing is ended.
    state.reset();
    avatars.clear();
    EXPECT_TRUE(testsupport::endProcessing(processing));
  }
  void positions(std::initializer_list<msg::OtherClientsPositionData::Entry> entries) {
    deliver(*state, 177, payloadOf(msg::OtherClientsPositionsMessage(msg::OtherClientsPositionData(entries))));
  }
  // Asks for a frame at every poll, since an added entity joins the world at a frame and waiting
  // alone might never see it started.
  bool waitUntilStarted(const std::shared_ptr<framework::Entity>& entity) {
    return testsupport::waitFor([&] {
      processing->requestFrame();
      return entity->getStage() == framework::LifecycleHooks::Started;
    });
  }

  std::shared_ptr<framework::Processing> processing;
  std::vector<std::shared_ptr<framework::Entity>> avatars;
  std::unique_ptr<grelk::LanClientState> state;
};

TEST_F(LanClientStateTest, NamedPlayersGetAvatarsWhereTheHostSaysTheyAre) {
  // Our own id is told before the list, so that entry 3 can be recognised as ourselves. Ids 1, 3
  // and 4 get named, which leaves two other players.
  deliver(*state, 174, payloadOf(msg::ClientIdMessage(3)));
  EXPECT_EQ(state->getOwnId(), 3);
  msg::OtherClientsList list;
  list.add(1, "one");
  list.add(3, "me");
  deliver(*state, 175, payloadOf(msg::OtherClientsMessage(list)));
  msg::ConnectMessage later("four");
  later.setClientId(4);
  deliver(*state, 171, payloadOf(later));
  EXPECT_EQ(state->getPlayerCount(), 2u);  // not ourselves
  EXPECT_EQ(state->findPlayer(4)->getName(), "four");

  // Our own id and an id nobody named show nothing.
  positions({{3, Vector4d(1, 1, 1, 0)}, {9, Vector4d(2, 2, 2, 0)}});
  EXPECT_TRUE(avatars.empty());
  EXPECT_EQ(state->findPlayer(9), nullptr);

  positions({{1, Vector4d(1, 2, 3, 0)}});
  ASSERT_EQ(avatars.size(), 1u);
  // The avatar must be running in the world before the second report, which then has to move it
  // and not make another.
  ASSERT_TRUE(waitUntilStarted(avatars[0]));
  positions({{1, Vector4d(4, 5, 6, 0)}});
  EXPECT_EQ(avatars.size(), 1u);
  // Read without waiting: the new position must be in place once the message has been handled.
  EXPECT_EQ(avatars[0]->getPosition(), Vector4d(4, 5, 6, 0));

  // A leave takes the player and its avatar away.
  deliver(*state, 172, payloadOf(msg::DisconnectMessage(1, "one")));
  // The record goes at once, while the entity leaves the world at a later frame, hence the polling
  // below.
  EXPECT_EQ(state->findPlayer(1), nullptr);
  EXPECT_TRUE(testsupport::waitFor([&] {
    processing->requestFrame();
    const auto list = processing->getEntityList();
    return std::find(list.begin(), list.end(), avatars[0]) == list.end();
  }));
}

TEST_F(LanClientStateTest, AllChunksChunksAndCratersAreTakenOnlyInRange) {
  testsupport::LogCapture log;
  std::vector<grelk::ChunkIndex> chunks;
  std::vector<std::pair<Vector4d, int>> craters;
  // Both sinks refer to locals of this test, but the state lives until TearDown, so deliver
  // nothing after the body ends.
  state->setChunkSink([&](const grelk::ChunkData& data) { chunks.push_back(data.getChunkIndex()); });
  state->setCraterSink([&](const Vector4d& centre, int radius) { craters.emplace_back(centre, radius); });

  EXPECT_FALSE(state->hasAllChunks());
  deliver(*state, 178, payloadOf(msg::ChunksSentMessage("All chunks sendt.")));
  EXPECT_TRUE(state->hasAllChunks());
  EXPECT_TRUE(log.contains("All chunks sendt."));

  grelk::DensityLayer layer(grelk::ChunkIndex(1, 2, 3, 0));
  deliver(*state, 176, payloadOf(grelk::ChunkDataMessage(grelk::ChunkData::fromLayer(layer))));
  EXPECT_EQ(chunks, (std::vector<grelk::ChunkIndex>{grelk::ChunkIndex(1, 2, 3, 0)}));

  // The radius arrives as a fraction and is handed on as a whole number, cut and not rounded: 3.7
  // gives 3. The next three have a radius that is not a number, a huge radius and an infinite
  // centre, and none may reach the sink.
  deliver(*state, 179, payloadOf(msg::DigCraterMessage(3.7, Vector4d(1, 2, 3, 0))));
  deliver(*state, 179, payloadOf(msg::DigCraterMessage(std::nan(""), Vector4d(1, 2, 3, 0))));
  deliver(*state, 179, payloadOf(msg::DigCraterMessage(1.0e9, Vector4d(1, 2, 3, 0))));
  deliver(*state, 179, payloadOf(msg::DigCraterMessage(2.0, Vector4d(HUGE_VAL, 2, 3, 0))));
  ASSERT_EQ(craters.size(), 1u);
  EXPECT_EQ(craters[0].second, 3);
  // Three craters were refused, yet the log holds a single line about them.
  EXPECT_EQ(log.count("Refused network message 179"), 1u);

  deliver(*state, 174, payloadOf(msg::ClientIdMessage(0)));
  EXPECT_EQ(state->getOwnId(), 0);
}

TEST(PositionReports, AReportIsDueAtOnceThenEveryTwoHundredMillisecondsOfTheProgramClock) {
  grelk::PositionReports reports;
  EXPECT_TRUE(reports.takeTurn(10.0));
  EXPECT_FALSE(reports.takeTurn(10.0));
  EXPECT_FALSE(reports.takeTurn(10.1999));
  // The limit itself counts as due. In doubles 10.2 - 10.0 falls just short of 0.2, while 10.0 +
  // 0.2 equals 10.2, so comparing the bare difference with 0.2 would fail here.
  EXPECT_TRUE(reports.takeTurn(10.2));
  // Only 0.1 seconds after the turn taken at 10.2, so the same time is accepted below only because
  // of the reset.
  EXPECT_FALSE(reports.takeTurn(10.3));
  reports.reset();  // a new connection reports at once
  EXPECT_TRUE(reports.takeTurn(10.3));
}

}  // namespace
