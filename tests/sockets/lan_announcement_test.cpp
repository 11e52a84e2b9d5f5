// The LAN announcement and its listener, inside a network namespace of the
// test's own (nothing reaches the machine's network): another game's
// announcement prints receive10, the game's own is not a peer's, the
// announcement repeats every 3 seconds of the program clock, a flood
// prints a bounded number of lines, and a network without a multicast
// route leaves the game running with a clear message.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>

#include "framework/sockets/LanAnnouncer.h"
#include "framework/sockets/LanGroup.h"
#include "framework/sockets/UdpReceive.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/MulticastRoute.h"
#include "support/NetworkNamespace.h"
#include "support/WaitFor.h"

namespace {

namespace asio = boost::asio;
using framework::network::LanAnnouncer;
using framework::network::UdpReceive;
using testsupport::routeMulticastThroughLoopback;
using testsupport::waitFor;

// The lines a listener prints, kept for the test.
struct PrintedLines {
  std::mutex mutex;
  std::vector<std::string> lines;

  // The returned function points back at this object, so the object has to outlive the listener
  // that prints through it. The lock is needed because lines arrive while the test's own thread
  // reads them.
  UdpReceive::LineOutput output() {
    return [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.push_back(line);
    };
  }
  std::vector<std::string> copy() {
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
  }
};

// With ownPort left at 0 no announcement is taken for the game's own, so such a listener prints
// all of them. The port is set before open, so that no datagram can arrive ahead of the filter.
std::shared_ptr<UdpReceive> openListener(PrintedLines& printed, std::uint16_t ownPort = 0) {
  auto listener = std::make_shared<UdpReceive>();
  listener->setLineOutput(printed.output());
  listener->ignoreOwnAnnouncements(ownPort);
  const framework::network::SocketOutcome opened = listener->open(asio::ip::address_v4::any());
  // An assertion that returns early can't be used in a function with a result, so a failed open is
  // only recorded here.
  EXPECT_TRUE(opened.ok) << opened.message;
  return listener;
}

TEST(LanAnnouncement, AnotherGamesAnnouncementPrintsReceive10AndRepeatsEveryThreeSeconds) {
  testsupport::runInOwnNetworkNamespace([] {
    // This has to come before any listener opens: without a multicast route, open fails.
    routeMulticastThroughLoopback();
    testsupport::ManualClock clock;
    auto own = std::make_shared<LanAnnouncer>();
    // Opening without starting gives the announcer its port while nothing is sent yet. The
    // listener can so be told which sender to ignore before the first announcement.
    ASSERT_TRUE(own->open().ok);
    PrintedLines printed;
    std::shared_ptr<UdpReceive> listener = openListener(printed, own->getLocalPort());
    // A second listener on the same machine hears the group as well.
    PrintedLines printedBySecond;
    std::shared_ptr<UdpReceive> second = openListener(printedBySecond);
    std::mutex mutex;
    std::vector<asio::ip::udp::endpoint> senders;
    listener->connectAnnouncementHandler([&](const asio::ip::udp::endpoint& sender, std::size_t length) {
      std::lock_guard<std::mutex> lock(mutex);
      senders.push_back(sender);
      EXPECT_EQ(length, 10u);
    });

    auto other = std::make_shared<LanAnnouncer>();
    ASSERT_TRUE(own->start().ok);
    ASSERT_TRUE(other->start().ok);
    // Both counts include the game's own announcement, hence 2 each. The checks that follow rely
    // on a listener counting a datagram only after its line is printed and its handler has run.
    ASSERT_TRUE(waitFor([&] { return listener->getDatagramCount() == 2 && second->getDatagramCount() == 2; }));
    EXPECT_EQ(listener->getPeerDatagramCount(), 1u) << "the game's own announcement counted as a peer's";
    EXPECT_EQ(printed.copy(), std::vector<std::string>{"receive10"});
    EXPECT_EQ(printedBySecond.copy(), (std::vector<std::string>{"receive10", "receive10"}));
    {
      // The lock ends with this block: the handler takes the same mutex for the next announcement,
      // and holding it would stall the listener during the wait below.
      std::lock_guard<std::mutex> lock(mutex);
      ASSERT_EQ(senders.size(), 1u);
      EXPECT_EQ(senders[0].port(), other->getLocalPort());
    }

    // Not yet: 2.9 seconds, seen by at least two looks at the clock.
    clock.advance(2.9);
    const std::uint64_t ticks = other->getTickCount();
    // The first new tick may belong to a look at the clock begun before the advance; the second
    // one surely saw 2.9 seconds.
    ASSERT_TRUE(waitFor([&] { return other->getTickCount() >= ticks + 2; }));
    EXPECT_EQ(other->getAnnouncementCount(), 1u);
    clock.advance(0.1);
    // The game's own announcer is due at 3 seconds as well. Waiting for the peer count makes it
    // irrelevant whether that datagram has arrived yet.
    ASSERT_TRUE(waitFor([&] { return listener->getPeerDatagramCount() == 2; }));
    EXPECT_EQ(other->getAnnouncementCount(), 2u);
    EXPECT_EQ(printed.copy(), (std::vector<std::string>{"receive10", "receive10"}));

    other->stop();
    own->stop();
    listener->close();
    second->close();
  });
}

TEST(LanAnnouncement, AFloodPrintsAtMostTenLinesASecondAndALongDatagramGivesAtMost2048Bytes) {
  testsupport::runInOwnNetworkNamespace([] {
    routeMulticastThroughLoopback();
    testsupport::ManualClock clock;
    testsupport::LogCapture log;
    PrintedLines printed;
    std::shared_ptr<UdpReceive> listener = openListener(printed);

    asio::io_context context;
    // The context is never run, since the blocking send_to doesn't need it.
    asio::ip::udp::socket flood(context, asio::ip::udp::v4());
    const asio::ip::udp::endpoint group(framework::network::lanGroupAddress(), framework::network::kLanPort);
    flood.send_to(asio::buffer(std::vector<std::uint8_t>(3000, 1)), group);
    for (int i = 0; i < 99; ++i) flood.send_to(asio::buffer(std::vector<std::uint8_t>(3, 1)), group);
    // The count covers datagrams without a line too. The clock stands still, so all 100 fall into
    // the same second: 10 get a line and 90 don't. The long one was sent first and is cut to 2048
    // bytes.
    ASSERT_TRUE(waitFor([&] { return listener->getDatagramCount() == 100; }));
    std::vector<std::string> expected(10, "receive3");
    expected[0] = "receive2048";
    EXPECT_EQ(printed.copy(), expected);

    // A new second begins, but the 90 are reported only when the next datagram arrives. That
    // report goes to the log, so the printed lines grow by just one, to 11.
    clock.advance(1.0);
    flood.send_to(asio::buffer(std::vector<std::uint8_t>(10, 0)), group);
    ASSERT_TRUE(waitFor([&] { return listener->getDatagramCount() == 101; }));
    EXPECT_EQ(printed.copy().size(), 11u);
    EXPECT_EQ(printed.copy().back(), "receive10");
    EXPECT_EQ(log.count({"[warn ] ", "90 LAN datagrams were received without a line each"}), 1u);
    listener->close();
  });
}

TEST(LanAnnouncement, WithoutAMulticastRouteLanPlayIsUnavailableAndNothingThrows) {
  testsupport::runInOwnNetworkNamespace([] {
    testsupport::LogCapture log;
    PrintedLines printed;
    auto listener = std::make_shared<UdpReceive>();
    const framework::network::SocketOutcome listening = listener->open(asio::ip::address_v4::any());
    EXPECT_FALSE(listening.ok);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the system's reason after it open.
    EXPECT_EQ(listening.message.rfind("LAN play is unavailable: cannot listen for LAN games", 0), 0u)
        << listening.message;
    EXPECT_FALSE(listener->isReceiving());

    // The announcement's socket opens; each send fails and is logged.
    auto announcer = std::make_shared<LanAnnouncer>();
    // Starting works where listening failed, because sending to a group doesn't require joining
    // it.
    ASSERT_TRUE(announcer->start().ok);
    EXPECT_TRUE(waitFor([&] { return log.count("[error] ") >= 2; }));
    announcer->stop();
    listener->close();
  });
}

}  // namespace
