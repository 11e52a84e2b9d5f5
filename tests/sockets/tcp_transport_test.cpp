// The TCP server, its connections and the client over 127.0.0.1: frames
// both ways between a server and two clients, every socket completion on
// its own worker; and the peers a host must survive: one that resets at
// once, one that sends broken frames, one that never reads, a port that is
// taken, a port nobody listens on, an accept that fails.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "framework/Processing.h"
#include "framework/ThreadRoles.h"
#include "framework/Worker.h"
#include "framework/data/Buffer.h"
#include "framework/data/Packet.h"
#include "framework/network/FrameFormat.h"
#include "framework/network/Packetizer.h"
#include "framework/sockets/PostedTo.h"
#include "framework/sockets/TCPServerIsListeningMessage.h"
#include "framework/sockets/TcpClient.h"
#include "framework/sockets/TcpConnection.h"
#include "framework/sockets/TcpServer.h"
#include "sockets/RawMessage.h"
#include "support/LogCapture.h"
#include "support/LoopbackSockets.h"
#include "support/ManualClock.h"
#include "support/ProcessingFixture.h"
#include "support/WaitFor.h"

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using framework::ThreadRole;
using framework::data::Packet;
using framework::network::Packetizer;
using framework::network::TcpClient;
using framework::network::TcpConnection;
using framework::network::TcpServer;
using socketstest::RawMessage;
using testsupport::waitFor;

const tcp::endpoint kLoopbackAnyPort(asio::ip::address_v4::loopback(), 0);

// What arrived, from any thread: "<id>:<first payload byte>" per packet,
// and whether each arrived on the expected worker.
class Arrivals {
 public:
  explicit Arrivals(ThreadRole worker) : m_Worker(worker) {}
  void add(const std::shared_ptr<Packet>& packet) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Items.push_back(std::to_string(packet->getId()) + ":" + std::to_string(packet->getBuffer()->data()[0]));
    if (framework::currentThreadRole() != m_Worker) m_OffWorker = true;
  }
  std::vector<std::string> items() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Items;
  }
  std::size_t size() const { return items().size(); }
  bool offWorker() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_OffWorker;
  }

 private:
  const ThreadRole m_Worker;
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Items;
  bool m_OffWorker = false;
};

std::shared_ptr<TcpServer> listeningServer(std::shared_ptr<framework::Processing> processing = nullptr) {
  auto server = std::make_shared<TcpServer>(std::move(processing));
  server->setListenEndpoint(kLoopbackAnyPort);
  const framework::network::SocketOutcome outcome = server->listen();
  EXPECT_TRUE(outcome.ok) << outcome.message;
  return server;
}

// A client connected to the server, its packets going to `arrivals`.
std::shared_ptr<TcpClient> connectedClient(const TcpServer& server, Arrivals& arrivals) {
  auto client = std::make_shared<TcpClient>();
  auto connected = std::make_shared<std::atomic<bool>>(false);
  client->connectPacketHandler([&arrivals](const std::shared_ptr<Packet>& packet, const TcpConnection::Pointer&) {
    arrivals.add(packet);
  });
  client->connectConnectedHandler([connected](const TcpClient::Pointer&) { connected->store(true); });
  client->connect("127.0.0.1", std::to_string(server.getLocalPort()));
  EXPECT_TRUE(waitFor([&] { return connected->load(); })) << "the client never connected";
  return client;
}

std::vector<std::uint8_t> frameBytes(int id, std::vector<std::uint8_t> payload) {
  return socketstest::bytesOf(*Packetizer::packetize(RawMessage(id, std::move(payload))));
}

TEST(TcpTransport, AServerAndTwoClientsExchangeFramesOnTheirWorkers) {
  std::shared_ptr<framework::Processing> processing = testsupport::makeProcessing(testsupport::ProcessingStage::Created);
  std::atomic<int> noticedPort{-1};
  boost::signals2::scoped_connection notice =
      processing->getDispatcher().connect<framework::network::TCPServerIsListeningMessage>(
          [&](const framework::network::TCPServerIsListeningMessage& message) { noticedPort = message.getPort(); });

  std::shared_ptr<TcpServer> server = listeningServer(processing);
  EXPECT_NE(server->getLocalPort(), 0);
  EXPECT_EQ(noticedPort.load(), server->getLocalPort());

  // The server answers every packet to its sender with id + 1.
  Arrivals atServer(ThreadRole::TcpServerWorker);
  server->connectPacketHandler([&](const std::shared_ptr<Packet>& packet, const TcpConnection::Pointer& from) {
    atServer.add(packet);
    from->send(RawMessage(packet->getId() + 1, {packet->getBuffer()->data()[0]}));
  });
  std::atomic<int> closedAtServer{0};
  server->connectClosedHandler([&](const TcpConnection::Pointer&) { ++closedAtServer; });
  // The game hears of an ended connection on its own worker.
  auto world = std::make_shared<framework::Worker>("WorldOfTheTest");
  world->start();
  std::atomic<int> closedHeardByWorld{0};
  server->connectClosedHandler(framework::network::postedTo(world, [&](const TcpConnection::Pointer& connection) {
    if (world->isCurrentThread() && connection->hasEnded()) ++closedHeardByWorld;
  }));

  Arrivals atFirst(ThreadRole::TcpClientWorker);
  Arrivals atSecond(ThreadRole::TcpClientWorker);
  std::shared_ptr<TcpClient> first = connectedClient(*server, atFirst);
  std::shared_ptr<TcpClient> second = connectedClient(*server, atSecond);
  ASSERT_TRUE(waitFor([&] { return server->getConnectionCount() == 2; }));

  // Sent from two threads at once: each frame stays whole on the wire.
  std::thread other([&] {
    for (std::uint8_t i = 0; i < 50; ++i) second->send(RawMessage(20, {i}));
  });
  for (std::uint8_t i = 0; i < 50; ++i) first->send(RawMessage(10, {i}));
  other.join();
  ASSERT_TRUE(waitFor([&] { return atFirst.size() == 50 && atSecond.size() == 50; }));
  for (std::uint8_t i = 0; i < 50; ++i) {
    EXPECT_EQ(atFirst.items()[i], "11:" + std::to_string(i));
    EXPECT_EQ(atSecond.items()[i], "21:" + std::to_string(i));
  }
  EXPECT_EQ(atServer.size(), 100u);

  server->sendToAll(RawMessage(99, {7}));
  ASSERT_TRUE(waitFor([&] { return atFirst.size() == 51 && atSecond.size() == 51; }));
  EXPECT_EQ(atFirst.items().back(), "99:7");
  EXPECT_EQ(atSecond.items().back(), "99:7");
  EXPECT_FALSE(atServer.offWorker() || atFirst.offWorker() || atSecond.offWorker())
      << "a packet was handled off its socket worker";

  // A client that leaves is reported and taken off the server's list.
  std::atomic<bool> secondDisconnected{false};
  second->connectDisconnectedHandler([&](const TcpClient::Pointer&) { secondDisconnected = true; });
  first->close();
  ASSERT_TRUE(waitFor([&] { return closedAtServer.load() == 1 && server->getConnectionCount() == 1; }));
  EXPECT_TRUE(waitFor([&] { return closedHeardByWorld.load() == 1; }));
  // The server closing reports the end to the other client.
  server->close();
  EXPECT_TRUE(waitFor([&] { return secondDisconnected.load(); }));
  EXPECT_EQ(closedAtServer.load(), 2);
  second->close();
  EXPECT_TRUE(waitFor([&] { return closedHeardByWorld.load() == 2; }));
  world->stopAndJoin();
  server.reset();
  EXPECT_TRUE(testsupport::endProcessing(processing));
}

TEST(TcpTransport, ClosingWhileOtherThreadsSendEndsEverythingCleanly) {
  std::shared_ptr<TcpServer> server = listeningServer();
  Arrivals atServer(ThreadRole::TcpServerWorker);
  server->connectPacketHandler(
      [&](const std::shared_ptr<Packet>& packet, const TcpConnection::Pointer&) { atServer.add(packet); });
  Arrivals atClient(ThreadRole::TcpClientWorker);
  std::shared_ptr<TcpClient> client = connectedClient(*server, atClient);
  std::atomic<bool> disconnected{false};
  client->connectDisconnectedHandler([&](const TcpClient::Pointer&) { disconnected = true; });

  std::atomic<bool> stop{false};
  std::thread clientSide([&] {
    while (!stop) client->send(RawMessage(60, {1}));
  });
  std::thread serverSide([&] {
    while (!stop) server->sendToAll(RawMessage(61, {2}));
  });
  ASSERT_TRUE(waitFor([&] { return atServer.size() > 100 && atClient.size() > 100; }));
  server->close();
  EXPECT_TRUE(waitFor([&] { return disconnected.load(); })) << "the client never heard that the server closed";
  client->close();
  stop = true;
  clientSide.join();
  serverSide.join();
  EXPECT_EQ(server->getConnectionCount(), 0u);
  EXPECT_FALSE(client->send(RawMessage(60, {1}))) << "a send on an ended connection was taken";
}

TEST(TcpTransport, AClientToAPortNobodyListensOnReportsTheFailure) {
  std::uint16_t closedPort = 0;
  {
    asio::io_context context;
    closedPort = testsupport::openLoopbackAcceptor(context).local_endpoint().port();
  }
  testsupport::LogCapture log;
  auto client = std::make_shared<TcpClient>();
  std::mutex mutex;
  std::string failure;
  std::atomic<bool> failed{false};
  client->connectFailedHandler([&](const TcpClient::Pointer&, const std::string& why) {
    std::lock_guard<std::mutex> lock(mutex);
    failure = why;
    failed = true;
  });
  client->connect("127.0.0.1", std::to_string(closedPort));
  ASSERT_TRUE(waitFor([&] { return failed.load(); }));
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_NE(failure.find("Cannot connect to the host"), std::string::npos) << failure;
  }
  EXPECT_EQ(log.count({"[warn ] ", "TcpClient error: "}), 1u);
  EXPECT_EQ(log.count({"[info ] ", "Connect failed... "}), 1u);
  EXPECT_EQ(client->getConnection(), nullptr);
  client->close();
}

// A listener on 127.0.0.1 that never accepts, its queue of finished
// handshakes filled: the kernel drops any further connect's SYN, so a client
// pointed at it hears nothing at all, like one pointed at a machine that is
// off.
class SilentListener {
 public:
  SilentListener() {
    m_Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_Listener, 0) != 0 || ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    m_Port = ntohs(address.sin_port);
    // For a listener the kernel reports the queue's length and its limit.
    for (int filler = 0; filler < 8 && !isFull(); ++filler) {
      const int queued = queueLength();
      const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      m_Fillers.push_back(socket);
      ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
      if (!waitFor([&] { return queueLength() > queued; })) return;
    }
  }
  ~SilentListener() {
    for (const int socket : m_Fillers) ::close(socket);
    if (m_Listener >= 0) ::close(m_Listener);
  }
  std::uint16_t port() const { return m_Port; }
  bool isFull() const {
    tcp_info info{};
    socklen_t length = sizeof info;
    return ::getsockopt(m_Listener, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 && info.tcpi_unacked > info.tcpi_sacked;
  }

 private:
  int queueLength() const {
    tcp_info info{};
    socklen_t length = sizeof info;
    return ::getsockopt(m_Listener, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 ? static_cast<int>(info.tcpi_unacked)
                                                                               : -1;
  }

  int m_Listener = -1;
  std::uint16_t m_Port = 0;
  std::vector<int> m_Fillers;
};

TEST(TcpTransport, AClientToAHostThatNeverAnswersGivesUpAfterItsTimeout) {
  SilentListener silent;
  ASSERT_TRUE(silent.isFull()) << "could not fill the listener's queue";
  testsupport::LogCapture log;
  auto client = std::make_shared<TcpClient>();
  client->setConnectTimeout(std::chrono::milliseconds(300));
  std::mutex mutex;
  std::vector<std::string> failures;
  std::atomic<bool> connected{false};
  client->connectConnectedHandler([&](const TcpClient::Pointer&) { connected = true; });
  client->connectFailedHandler([&](const TcpClient::Pointer&, const std::string& why) {
    std::lock_guard<std::mutex> lock(mutex);
    failures.push_back(why);
  });
  client->connect("127.0.0.1", std::to_string(silent.port()));
  ASSERT_TRUE(waitFor([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return !failures.empty();
  }));
  // Once the client gave up it can be pointed elsewhere: what it reports
  // there shows the abandoned attempt reported nothing more.
  client->connect("127.0.0.1", std::to_string(silent.port()));
  ASSERT_TRUE(waitFor([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return failures.size() >= 2;
  }));
  client->close();
  EXPECT_FALSE(connected.load());
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(failures.size(), 2u);
  for (const std::string& why : failures) {
    EXPECT_EQ(why, "Cannot connect to the host 127.0.0.1: no answer within 0.3 seconds");
  }
  EXPECT_EQ(log.count({"[warn ] ", "no answer within"}), 2u);
  EXPECT_EQ(client->getConnection(), nullptr);
}

TEST(TcpTransport, ATakenPortOrAForeignAddressIsAClearErrorAndNothingStaysOpen) {
  std::shared_ptr<TcpServer> first = listeningServer();
  struct Case {
    tcp::endpoint endpoint;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {tcp::endpoint(asio::ip::address_v4::loopback(), first->getLocalPort()),
       "Port " + std::to_string(first->getLocalPort()) + " on 127.0.0.1 is taken by another program"},
      // TEST-NET-1: an address no machine here has.
      {tcp::endpoint(asio::ip::make_address_v4("192.0.2.1"), 0), "192.0.2.1 is not an address of this machine"},
  };
  for (const Case& c : cases) {
    testsupport::LogCapture log;
    auto second = std::make_shared<TcpServer>(nullptr);
    second->setListenEndpoint(c.endpoint);
    const framework::network::SocketOutcome outcome = second->listen();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, c.expected);
    EXPECT_EQ(log.count({"[error] ", c.expected}), 1u);
    EXPECT_FALSE(second->isListening());
    second->close();
  }
  first->close();
}

TEST(TcpTransport, PeersThatResetAtOnceLeaveTheServerServingOthers) {
  testsupport::LogCapture log;
  std::shared_ptr<TcpServer> server = listeningServer();
  Arrivals atServer(ThreadRole::TcpServerWorker);
  server->connectPacketHandler([&](const std::shared_ptr<Packet>& packet, const TcpConnection::Pointer& from) {
    atServer.add(packet);
    from->send(RawMessage(packet->getId() + 1, {0}));
  });
  {
    asio::io_context context;
    for (int i = 0; i < 12; ++i) {
      tcp::socket peer(context);
      peer.connect(tcp::endpoint(asio::ip::address_v4::loopback(), server->getLocalPort()));
      // Linger 0: closing sends a reset instead of an orderly end.
      peer.set_option(asio::socket_base::linger(true, 0));
      peer.close();
    }
  }
  Arrivals atClient(ThreadRole::TcpClientWorker);
  std::shared_ptr<TcpClient> client = connectedClient(*server, atClient);
  client->send(RawMessage(40, {1}));
  ASSERT_TRUE(waitFor([&] { return atClient.size() == 1; })) << "the server stopped serving";
  EXPECT_EQ(atClient.items()[0], "41:0");
  EXPECT_TRUE(waitFor([&] { return server->getConnectionCount() == 1; }))
      << "connections of peers that reset stay on the server's list";
  EXPECT_EQ(log.count("TcpServer error"), 0u);
  client->close();
  server->close();
}

TEST(TcpTransport, APeerOverTheLimitIsRefusedAtOnce) {
  testsupport::LogCapture log;
  std::shared_ptr<TcpServer> server = listeningServer();
  server->setConnectionLimit(1);
  Arrivals atFirst(ThreadRole::TcpClientWorker);
  Arrivals atSecond(ThreadRole::TcpClientWorker);
  std::shared_ptr<TcpClient> first = connectedClient(*server, atFirst);
  std::atomic<bool> secondLeft{false};
  auto second = std::make_shared<TcpClient>();
  second->connectDisconnectedHandler([&](const TcpClient::Pointer&) { secondLeft = true; });
  second->connect("127.0.0.1", std::to_string(server->getLocalPort()));
  ASSERT_TRUE(waitFor([&] { return secondLeft.load(); })) << "a peer over the limit was kept";
  EXPECT_EQ(log.count({"[warn ] ", "Refused a LAN player: the limit of 1 connected players is reached"}), 1u);
  EXPECT_EQ(server->getConnectionCount(), 1u);
  second->close();
  first->close();
  server->close();
}

// Peers that connect endlessly, over the limit or not, cannot fill the log:
// within one window of the program clock the server writes 5 refusals and
// its connections 20 life lines between them, and the first line after the
// window says how many were held back.
TEST(TcpTransport, PeersThatConnectEndlesslyWriteABoundedNumberOfLines) {
  testsupport::ManualClock clock;
  testsupport::LogCapture log;
  std::shared_ptr<TcpServer> server = listeningServer();
  std::atomic<int> ended{0};
  server->connectClosedHandler([&](const TcpConnection::Pointer&) { ++ended; });
  server->setConnectionLimit(1);
  Arrivals atFirst(ThreadRole::TcpClientWorker);
  std::shared_ptr<TcpClient> first = connectedClient(*server, atFirst);
  // Both ends of the first connection have said so.
  ASSERT_TRUE(waitFor([&] { return log.count("New connection from") == 2; }));

  const tcp::endpoint at(asio::ip::address_v4::loopback(), server->getLocalPort());
  asio::io_context context;
  const auto refusedAtOnce = [&] {
    tcp::socket peer(context);
    peer.connect(at);
    timeval patience{60, 0};
    setsockopt(peer.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::uint8_t byte = 0;
    boost::system::error_code error;
    peer.read_some(asio::buffer(&byte, 1), error);
    return error == asio::error::eof || error == asio::error::connection_reset;
  };
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(refusedAtOnce()) << "peer " << i << " over the limit was kept";
  EXPECT_EQ(log.count("Refused a LAN player"), 5u);

  // Room for all: peers that connect and leave at once.
  server->setConnectionLimit(100);
  for (int i = 0; i < 50; ++i) {
    tcp::socket peer(context);
    peer.connect(at);
  }
  ASSERT_TRUE(waitFor([&] { return ended.load() == 50; }));
  const auto lifeLines = [&] {
    return log.count("New connection from") + log.count(" ended: ") + log.count("left before it could be served");
  };
  // The server's connections share the limit; the first client's own
  // connection said "New connection from" once, under a limit of its own.
  EXPECT_EQ(lifeLines(), TcpConnection::kLifeLines + 1);

  // The next window: one more peer's first line counts what was held back
  // (the first client's new connection and two lines for each of the 50).
  clock.set(clock.now() + TcpConnection::kLifeLineWindow);
  {
    tcp::socket peer(context);
    peer.connect(at);
  }
  ASSERT_TRUE(waitFor([&] { return ended.load() == 51; }));
  EXPECT_EQ(log.count("(81 more connection lines not shown)"), 1u);
  server->setConnectionLimit(1);
  ASSERT_TRUE(refusedAtOnce());
  EXPECT_EQ(log.count("(45 more refused, not shown)"), 1u);

  // Broken frames on two connections share one limit of 20 lines a second.
  server->setConnectionLimit(100);
  std::atomic<int> good{0};
  server->connectPacketHandler([&](const std::shared_ptr<Packet>&, const TcpConnection::Pointer&) { ++good; });
  std::vector<std::uint8_t> broken;
  for (int i = 0; i < 15; ++i) {
    std::vector<std::uint8_t> frame = frameBytes(60, {std::uint8_t(i)});
    frame[frame.size() - 3] ^= 0x01;  // the checksum
    broken.insert(broken.end(), frame.begin(), frame.end());
  }
  const std::vector<std::uint8_t> last = frameBytes(61, {0});
  broken.insert(broken.end(), last.begin(), last.end());
  std::vector<tcp::socket> senders;
  for (int i = 0; i < 2; ++i) {
    senders.emplace_back(context);
    senders.back().connect(at);
    asio::write(senders.back(), asio::buffer(broken));
  }
  ASSERT_TRUE(waitFor([&] { return good.load() == 2; }));
  EXPECT_EQ(log.count("Dropped a frame"), TcpConnection::kDropLines);
  first->close();
  server->close();
}

TEST(TcpTransport, BrokenFramesAreDroppedWithALogLineAndTheNextGoodOneIsServed) {
  testsupport::LogCapture log;
  std::shared_ptr<TcpServer> server = listeningServer();
  Arrivals atServer(ThreadRole::TcpServerWorker);
  server->connectPacketHandler(
      [&](const std::shared_ptr<Packet>& packet, const TcpConnection::Pointer&) { atServer.add(packet); });
  asio::io_context context;
  tcp::socket peer(context);
  peer.connect(tcp::endpoint(asio::ip::address_v4::loopback(), server->getLocalPort()));

  std::vector<std::uint8_t> badSum = frameBytes(174, {1, 0, 0, 0});
  badSum[9] ^= 0x01;
  std::vector<std::uint8_t> stream = badSum;
  const std::vector<std::uint8_t> good = frameBytes(174, {2, 0, 0, 0});
  stream.insert(stream.end(), good.begin(), good.end());
  asio::write(peer, asio::buffer(stream));
  ASSERT_TRUE(waitFor([&] { return atServer.size() == 1; }));
  EXPECT_EQ(atServer.items()[0], "174:2");
  EXPECT_EQ(log.count({"[warn ] ", "Dropped a frame of message 174 with a bad checksum from 127.0.0.1"}), 1u);

  // A length over the limit: refused before anything is allocated for it.
  asio::write(peer, asio::buffer(std::vector<std::uint8_t>{0x02, 0xAE, 0x00, 0x28, 0x23}));
  ASSERT_TRUE(waitFor([&] { return log.count("frame length 9000 is outside 8 to 8191") == 1; }));
  asio::write(peer, asio::buffer(good));
  ASSERT_TRUE(waitFor([&] { return atServer.size() == 2; }));
  EXPECT_EQ(server->getConnectionCount(), 1u);
  server->close();
}

TEST(TcpTransport, APeerThatLeavesMoreThanAMebibyteUnreadIsCutAReadingOneIsNot) {
  testsupport::LogCapture log;
  std::shared_ptr<TcpServer> server = listeningServer();
  std::mutex mutex;
  std::vector<TcpConnection::Pointer> accepted;
  server->connectConnectionHandler([&](const TcpConnection::Pointer& connection) {
    std::lock_guard<std::mutex> lock(mutex);
    accepted.push_back(connection);
  });
  const auto acceptedAt = [&](std::size_t i) {
    std::lock_guard<std::mutex> lock(mutex);
    return i < accepted.size() ? accepted[i] : nullptr;
  };
  const std::shared_ptr<framework::data::Buffer> frame =
      Packetizer::packetize(RawMessage(50, std::vector<std::uint8_t>(8183, 1)));

  // A reader that keeps up, paced so that the queue never holds a burst.
  Arrivals atClient(ThreadRole::TcpClientWorker);
  std::shared_ptr<TcpClient> reader = connectedClient(*server, atClient);
  ASSERT_TRUE(waitFor([&] { return acceptedAt(0) != nullptr; }));
  const TcpConnection::Pointer toReader = acceptedAt(0);
  for (int burst = 0; burst < 64; ++burst) {
    ASSERT_TRUE(waitFor([&] { return toReader->getUnsentBytes() < (256u << 10); }));
    for (int i = 0; i < 32; ++i) toReader->sendBuffer(frame);
  }
  ASSERT_TRUE(waitFor([&] { return atClient.size() == 64u * 32u; }));
  EXPECT_TRUE(toReader->isOpen());

  // A peer that never reads: once the kernel's buffers are full the queue
  // grows, and past 1 MiB the peer is cut.
  asio::io_context context;
  tcp::socket sleeper(context);
  sleeper.open(tcp::v4());
  sleeper.set_option(asio::socket_base::receive_buffer_size(4096));
  sleeper.connect(tcp::endpoint(asio::ip::address_v4::loopback(), server->getLocalPort()));
  ASSERT_TRUE(waitFor([&] { return acceptedAt(1) != nullptr; }));
  const TcpConnection::Pointer toSleeper = acceptedAt(1);
  std::size_t sent = 0;
  while (!toSleeper->hasEnded() && sent < (512u << 20)) {
    for (int i = 0; i < 32; ++i) toSleeper->sendBuffer(frame);
    sent += 32 * frame->size();
    // Let the worker take the burst before judging.
    ASSERT_TRUE(toSleeper->getWorker()->invokeAndWait([] {}));
  }
  EXPECT_TRUE(toSleeper->hasEnded()) << "a peer that reads nothing was sent " << sent << " bytes and never cut";
  EXPECT_EQ(log.count({"[warn ] ", "Cut the connection to 127.0.0.1: it left more than 1 MiB unread"}), 1u);
  EXPECT_TRUE(waitFor([&] { return server->getConnectionCount() == 1; }));
  EXPECT_TRUE(waitFor([&] { return toSleeper->getUnsentBytes() == 0; })) << "a cut peer keeps its queue";
  EXPECT_TRUE(toReader->isOpen());
  reader->close();
  server->close();
}

// The lowest file descriptor number free now; a limit at it lets no new one open.
int lowestFreeDescriptor() {
  const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe >= 0) ::close(probe);
  return probe;
}

TEST(TcpTransport, AnAcceptErrorPausesAndAcceptingGoesOn) {
#ifdef __SANITIZE_ADDRESS__
  // The process runs out of descriptors for a moment, and the undefined-
  // behaviour checks of this build need one (a pipe) to tell whether memory
  // is readable: they then report a sound object as a bad one. The normal
  // and ThreadSanitizer builds run it.
  GTEST_SKIP() << "needs the process's descriptors exhausted, which this build's checks cannot bear";
#endif
  testsupport::LogCapture log;
  std::shared_ptr<TcpServer> server = listeningServer();
  asio::io_context context;
  tcp::socket peer(context);
  peer.open(tcp::v4());

  // Out of file descriptors: the kernel completes the connection, the
  // server's accept fails.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit lowered = saved;
  const int lowest = lowestFreeDescriptor();
  ASSERT_GT(lowest, 0);
  lowered.rlim_cur = static_cast<rlim_t>(lowest);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  boost::system::error_code connectError;
  peer.connect(tcp::endpoint(asio::ip::address_v4::loopback(), server->getLocalPort()), connectError);
  const bool failedToAccept = waitFor([&] { return log.count({"[error] ", "TcpServer error: "}) > 0; });
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_FALSE(connectError) << connectError.message();
  ASSERT_TRUE(failedToAccept) << "the accept never failed";

  // The server tries again after its pause and takes the waiting peer.
  EXPECT_TRUE(waitFor([&] { return server->getConnectionCount() == 1; }));
  server->close();
}

}  // namespace
