/*
 * Plays one honest client against the host and records whatever the host does wrong as a fault.
 * runWatcher owns the socket and the figures; what it reads goes to Watch, whose packetizer cuts
 * the bytes into packets and hands them to onPacket to decode and check by id. Position lists are
 * compared with the reports remembered in nextPosition, so each report has to come from there. The
 * first fault ends the loop, and the figures come back with it.
 */
#include "Watcher.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <sstream>

#include "Wire.h"
#include "framework/data/Packet.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/network/DecodePayload.h"
#include "framework/network/Packetizer.h"
#include "framework/network/PayloadLimits.h"
#include "game/network/ReceivedPacket.h"
#include "tools/lan_client/LanWalk.h"

namespace campaign {

namespace {

namespace msg = framework::messages;
using Clock = std::chrono::steady_clock;

constexpr char kName[] = "Watcher";
constexpr auto kReportEvery = std::chrono::milliseconds(200);
// The host must answer a join and keep the lists coming within this long.
constexpr double kPatienceSeconds = 5.0;

double secondsSince(Clock::time_point then) { return std::chrono::duration<double>(Clock::now() - then).count(); }

class Watch {
 public:
  // The callbacks hold this, so a Watch must stay where it was built.
  explicit Watch(WatcherFigures& figures) : m_Figures(figures) {
    m_Reader.setPacketCallback([this](const std::shared_ptr<framework::data::Packet>& packet,
                                      const framework::network::Packetizer::Source&) { onPacket(*packet); });
    m_Reader.setChecksumErrorCallback([this](const std::shared_ptr<framework::data::Packet>&,
                                             const framework::network::Packetizer::Source&) {
      fault("the host sent a frame with a bad checksum");
    });
  }

  void feed(const Bytes& bytes) { m_Reader.process(bytes.data(), bytes.size(), nullptr); }

  framework::Vector4d nextPosition() {
    const framework::Vector4d position = lanclient::walkPosition(m_Figures.positionsSent);
    // Remembered before the caller sends it, so a list cannot echo a position that m_Sent does not
    // know yet.
    m_Sent.push_back({position, Clock::now()});
    // 200 reports at one every 200 ms cover about 40 seconds; a list carrying an older position
    // counts as never reported.
    if (m_Sent.size() > 200) m_Sent.pop_front();
    ++m_Figures.positionsSent;
    return position;
  }

  void fault(const std::string& what) {
    // The first few of each fault are enough to find it.
    if (m_Figures.faults.size() < 50) m_Figures.faults.push_back(what);
  }

  // Id 0 stands for no id yet. Both the id and the chunks message are needed, in either order.
  bool hasJoined() const { return m_Id != 0 && m_AllChunks; }
  Clock::time_point lastList() const { return m_LastList; }
  void noteList() { m_LastList = Clock::now(); }

 private:
  struct Sent {
    framework::Vector4d position;
    Clock::time_point at;
  };

  // Empty when the payload is refused; the fault is already recorded then, so callers just skip
  // the message.
  template <class M>
  std::optional<M> decode(const framework::data::Packet& packet) {
    grelk::ReceivedPacket received(packet);
    std::string refusal;
    auto message = framework::network::decodePayload<M>(received.coder, received.payloadLength, &refusal);
    if (!message) fault("the host sent message " + std::to_string(packet.getId()) + " that does not decode: " + refusal);
    return message;
  }

  void checkName(const std::string& name) {
    if (!framework::network::isAcceptableName(name)) fault("the host passed on a name that is not short and printable");
  }

  void onPacket(const framework::data::Packet& packet) {
    switch (packet.getId()) {
      case msg::ClientIdMessage::id:
        if (const auto id = decode<msg::ClientIdMessage>(packet)) {
          // Even the same id sent again is a fault.
          if (m_Id != 0) fault("the host gave a second id");
          m_Id = static_cast<std::int32_t>(id->getValue());
        }
        break;
      case msg::ChunksSentMessage::id:
        if (const auto text = decode<msg::ChunksSentMessage>(packet)) m_AllChunks = true;
        break;
      case msg::OtherClientsMessage::id:
        if (const auto list = decode<msg::OtherClientsMessage>(packet)) {
          for (const auto& entry : list->getValue().getEntries()) checkName(entry.name);
        }
        break;
      case msg::ConnectMessage::id:
        if (const auto join = decode<msg::ConnectMessage>(packet)) {
          checkName(join->getName());
          // A join with the watcher's id and its own name is accepted. While m_Id is still 0, a
          // join carrying id 0 must not match.
          if (join->getClientId() == m_Id && join->getName() != kName && m_Id != 0) {
            fault("another peer joined under the watcher's id");
          }
        }
        break;
      case msg::DisconnectMessage::id:
        if (const auto leave = decode<msg::DisconnectMessage>(packet)) {
          checkName(leave->getName());
          // The watcher sends its leave only after its last read, so a leave heard here cannot be
          // the answer to it.
          if (leave->getClientId() == m_Id) fault("the host said the watcher left");
        }
        break;
      case msg::OtherClientsPositionsMessage::id:
        if (const auto list = decode<msg::OtherClientsPositionsMessage>(packet)) checkPositions(list->getValue());
        break;
      default:
        break;
    }
  }

  // Updates the silence figure first, then range-checks each entry; only the watcher's own entry
  // is compared with what was sent.
  void checkPositions(const msg::OtherClientsPositionData& list) {
    const double silence = secondsSince(m_LastList);
    if (silence > m_Figures.longestSilenceSeconds) m_Figures.longestSilenceSeconds = silence;
    noteList();
    ++m_Figures.listsHeard;
    if (list.getEntries().size() > 16) fault("a position list of more than 16 players");
    bool mine = false;
    for (const auto& entry : list.getEntries()) {
      if (!framework::network::isAcceptablePosition(entry.position)) fault("the host passed on a position out of range");
      if (entry.id != m_Id) continue;
      mine = true;
      bool reported = false;
      for (const Sent& sent : m_Sent) {
        // The list may lag behind, so any remembered report will do, not just the newest.
        if (sent.position == entry.position) {
          reported = true;
          const double echo = secondsSince(sent.at);
          // Only a position equal to the newest report is timed; a list still carrying an older
          // one leaves the figure alone.
          if (sent.position == m_Sent.back().position && echo > m_Figures.slowestEchoSeconds) {
            m_Figures.slowestEchoSeconds = echo;
          }
        }
      }
      if (!reported) {
        std::ostringstream what;
        what << "the watcher stands at " << entry.position.x << " " << entry.position.y << " "
             << entry.position.z << ", where it never reported";
        fault(what.str());
      }
    }
    // Lists sent before the host has taken the first report may lack the watcher; once it has
    // appeared, it must be in each one.
    if (!mine && m_HeardMyself) fault("a position list without the watcher");
    if (mine) m_HeardMyself = true;
  }

  WatcherFigures& m_Figures;
  framework::network::Packetizer m_Reader;
  std::deque<Sent> m_Sent;
  std::int32_t m_Id = 0;
  bool m_AllChunks = false;
  bool m_HeardMyself = false;
  Clock::time_point m_LastList = Clock::now();
};

}  // namespace

// Sets joined once the id and the chunks have arrived, and leaves it untouched if that fails, so a
// caller waiting on it needs a time limit of its own.
WatcherFigures runWatcher(std::uint16_t port, const std::atomic<bool>& stop, std::atomic<bool>& joined) {
  WatcherFigures figures;
  Watch watch(figures);
  PeerSocket socket;
  if (!socket.connect(port)) {
    watch.fault("the watcher could not connect");
    return figures;
  }
  const auto send = [&](const framework::network::NetworkMessage_base& message) {
    const auto frame = framework::network::Packetizer::packetize(message);
    if (!frame || socket.write(frame->bytes()) != Io::Done) watch.fault("the watcher could not send");
  };
  send(msg::ConnectMessage(kName));
  const Clock::time_point start = Clock::now();
  Clock::time_point nextReport = start;
  Bytes incoming;
  while (!stop.load() && figures.faults.empty()) {
    incoming.clear();
    // The short wait keeps the loop turning on a quiet connection, so that stop, the next report
    // and the patience limits are still looked at. A timeout just leaves incoming empty.
    const Io io = socket.read(incoming, 20);
    if (io == Io::EndedByHost || io == Io::Failed) {
      watch.fault("the host closed the watcher's connection");
      break;
    }
    watch.feed(incoming);
    if (!watch.hasJoined()) {
      if (secondsSince(start) > kPatienceSeconds) watch.fault("the host did not answer the watcher's join");
      continue;
    }
    // True on the first pass after the join only: the silence is then counted from here, not from
    // when the Watch was built.
    if (!joined.exchange(true)) watch.noteList();
    if (Clock::now() >= nextReport) {
      // Steps from the last due time, not from now, so late passes do not lower the rate. If the
      // join took 1 second, the reports due at 0, 200 and so on to 1000 ms go out one per pass.
      nextReport += kReportEvery;
      send(msg::PositionMessage(1.0, watch.nextPosition()));
    }
    if (secondsSince(watch.lastList()) > kPatienceSeconds) watch.fault("no position list for five seconds");
  }
  // Leaves politely only after a faultless run. A failed send here still adds a fault to the
  // figures returned.
  if (figures.faults.empty()) send(msg::DisconnectMessage(0, kName));
  return figures;
}

}  // namespace campaign
