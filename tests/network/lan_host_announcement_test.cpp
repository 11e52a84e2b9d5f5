// The LAN host and the LAN group, inside a network namespace of the test's
// own (nothing reaches the machine's network): "OpenLAN" announces the game
// at once and again after 3 seconds of the program clock, heard by another
// game's listener as receive10; the window's first opening hears other
// games and logs each one's address once; without a multicast route it
// says LAN play is unavailable, and the game still opens to peers that
// know its address. A game heard is told to the window with its address,
// and "Join" joins it there (heard by the loopback, with no source
// address, it is reached on the loopback).
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/address_v4.hpp>

#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/sockets/LanAnnouncer.h"
#include "framework/sockets/UdpReceive.h"
#include "game/network/NetworkWorld.h"
#include "game/network/NetworkWorldClient.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/MulticastRoute.h"
#include "support/NetworkNamespace.h"
#include "support/ProcessingFixture.h"
#include "support/WaitFor.h"

namespace {

namespace msg = framework::messages;
using testsupport::waitFor;

struct HostInNamespace {
  HostInNamespace() {
    processing = testsupport::makeProcessing();
    processing->getDispatcher().connect<msg::LanStatusMessage>([this](const msg::LanStatusMessage& m) {
      std::lock_guard<std::mutex> lock(mutex);
      statuses.push_back(m.getStatus());
    });
    grelk::LanHostOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    host = std::make_shared<grelk::NetworkWorld>(processing, options);
    host->connectHandlers();
  }
  ~HostInNamespace() {
    host->stop();
    host.reset();
    EXPECT_TRUE(testsupport::endProcessing(processing));
  }
  std::vector<msg::LanStatusMessage::Status> statusList() {
    std::lock_guard<std::mutex> lock(mutex);
    return statuses;
  }

  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<grelk::NetworkWorld> host;
  std::mutex mutex;
  std::vector<msg::LanStatusMessage::Status> statuses;
};

TEST(LanHostAnnouncement, OpenLanAnnouncesTheGameAtOnceAndEveryThreeSeconds) {
  testsupport::runInOwnNetworkNamespace([] {
    testsupport::routeMulticastThroughLoopback();
    testsupport::ManualClock clock;
    std::mutex mutex;
    std::vector<std::string> lines;
    auto otherGame = std::make_shared<framework::network::UdpReceive>();
    otherGame->setLineOutput([&](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.push_back(line);
    });
    ASSERT_TRUE(otherGame->open(boost::asio::ip::address_v4::any()).ok);
    const auto heard = [&] {
      std::lock_guard<std::mutex> lock(mutex);
      return lines;
    };
    {
      HostInNamespace game;
      game.processing->send(msg::ListenForLanGamesMessage());
      game.processing->send(msg::OpenToLanMessage());
      ASSERT_TRUE(waitFor([&] { return heard().size() == 1; }));
      EXPECT_EQ(heard(), std::vector<std::string>{"receive10"});
      // The first announcement leaves before the window is told: waited for.
      ASSERT_TRUE(waitFor([&] { return !game.statusList().empty(); }));
      EXPECT_EQ(game.statusList(), std::vector<msg::LanStatusMessage::Status>{msg::LanStatusMessage::kOpen});
      clock.advance(3.0);
      ASSERT_TRUE(waitFor([&] { return heard().size() == 2; }));
      EXPECT_EQ(heard(), (std::vector<std::string>{"receive10", "receive10"}));
    }
    otherGame->close();
  });
}

TEST(LanHostAnnouncement, TheWindowsFirstOpeningHearsOtherGamesAndLogsEachAddressOnce) {
  testsupport::runInOwnNetworkNamespace([] {
    testsupport::routeMulticastThroughLoopback();
    testsupport::ManualClock clock;
    testsupport::LogCapture log;
    HostInNamespace game;
    game.processing->send(msg::ListenForLanGamesMessage());
    game.processing->send(msg::OpenToLanMessage());  // its own announcement is not another game's
    ASSERT_TRUE(waitFor([&] { return game.host->isOpen(); }));
    auto otherGame = std::make_shared<framework::network::LanAnnouncer>();
    ASSERT_TRUE(otherGame->start().ok);
    ASSERT_TRUE(waitFor([&] { return game.host->getAnnouncementsHeard() == 1; }));
    // The count goes up before the line is written: the line is waited for.
    EXPECT_TRUE(waitFor([&] { return log.count("A game is open on the local network at ") == 1u; }));
    clock.advance(3.0);
    ASSERT_TRUE(waitFor([&] { return game.host->getAnnouncementsHeard() == 2; }));
    EXPECT_EQ(log.count("A game is open on the local network at "), 1u);
    otherGame->stop();
  });
}

TEST(LanHostAnnouncement, WithoutAMulticastRouteLanPlayIsSaidUnavailableAndTheGameGoesOn) {
  testsupport::runInOwnNetworkNamespace([] {
    HostInNamespace game;
    game.processing->send(msg::ListenForLanGamesMessage());
    ASSERT_TRUE(waitFor([&] { return !game.statusList().empty(); }));
    EXPECT_EQ(game.statusList(), std::vector<msg::LanStatusMessage::Status>{msg::LanStatusMessage::kUnavailable});
    game.processing->send(msg::OpenToLanMessage());
    ASSERT_TRUE(waitFor([&] { return game.statusList().size() == 2; }));
    EXPECT_EQ(game.statusList().back(), msg::LanStatusMessage::kOpen);
    EXPECT_TRUE(game.host->isOpen());
  });
}

TEST(LanHostAnnouncement, AGameHeardIsToldWithItsAddressAndJoinJoinsItThere) {
  testsupport::runInOwnNetworkNamespace([] {
    testsupport::routeMulticastThroughLoopback();
    auto processing = testsupport::makeProcessing();
    std::mutex mutex;
    std::vector<msg::LanStatusMessage> heard;
    processing->getDispatcher().connect<msg::LanStatusMessage>([&](const msg::LanStatusMessage& m) {
      std::lock_guard<std::mutex> lock(mutex);
      if (m.getStatus() == msg::LanStatusMessage::kGameHeard) heard.push_back(m);
    });
    const auto gamesHeard = [&] {
      std::lock_guard<std::mutex> lock(mutex);
      return heard;
    };
    // The game that will be joined, open on 127.0.0.1 and announcing itself.
    grelk::LanHostOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    auto openGame = std::make_shared<grelk::NetworkWorld>(processing, options);
    // The joining game: its own host side listens (as its window's first
    // opening asks), its client joins.
    auto listening = std::make_shared<grelk::NetworkWorld>(processing, options);
    auto joining = std::make_shared<grelk::NetworkWorldClient>(processing, grelk::AvatarMaker());
    joining->connectHandlers();
    listening->startLanListener();
    listening->getJoinedCount();  // waits on its worker: the listener has opened before this returns
    openGame->onStartServer();
    ASSERT_TRUE(waitFor([&] { return openGame->isOpen(); }));
    joining->setJoinPort(openGame->getPort());

    ASSERT_TRUE(waitFor([&] { return !gamesHeard().empty(); }));
    EXPECT_EQ(gamesHeard().size(), 1u);
    const std::string address = gamesHeard()[0].getHost();
    EXPECT_TRUE(boost::asio::ip::make_address(address).is_loopback()) << address;
    EXPECT_EQ(joining->getGameHeard(), address);

    processing->send(msg::JoinLanGameMessage());
    EXPECT_TRUE(waitFor([&] { return joining->hasAllChunks() && openGame->getJoinedCount() == 1; }));
    joining->close();
    listening->stop();
    openGame->stop();
    joining.reset();
    listening.reset();
    openGame.reset();
    EXPECT_TRUE(testsupport::endProcessing(processing));
  });
}

}  // namespace
