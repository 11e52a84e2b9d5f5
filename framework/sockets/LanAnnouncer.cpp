/*
 * Sends announcements from a timer that rearms itself on the sender's worker: start posts the
 * first one, then onTick and scheduleTick call each other until m_Running is false or the timer is
 * cancelled. The pending handler holds a shared pointer to the announcer, so it stays alive until
 * stop ends the chain.
 */
#include "framework/sockets/LanAnnouncer.h"

#include <chrono>

#include "framework/Clock.h"
#include "framework/Worker.h"
#include "framework/sockets/LanGroup.h"

namespace framework::network {

namespace {

// How often the timer looks at the program clock.
constexpr std::chrono::milliseconds kTickPeriod{100};

}  // namespace

LanAnnouncer::LanAnnouncer()
    : m_Sender(std::make_shared<UdpSend>()), m_Timer(*m_Sender->getWorker()->getIoService()) {}

LanAnnouncer::~LanAnnouncer() { stop(); }

SocketOutcome LanAnnouncer::start() {
  if (m_Running.load()) return SocketOutcome::success();
  SocketOutcome opened = m_Sender->open();
  if (!opened) return opened;
  m_Running.store(true);
  m_Sender->getWorker()->invoke([self = shared_from_this()] {
    // stop may have run between the post and this call.
    if (!self->m_Running.load()) return;
    self->announce();
    self->scheduleTick();
  });
  return opened;
}

void LanAnnouncer::announce() {
  m_LastAnnouncement = getElapsedSeconds();
  // Counted before it is sent: a listener may hear it before send returns.
  m_Announcements.fetch_add(1);
  if (!m_Sender->send(makeAnnouncement())) m_Announcements.fetch_sub(1);
}

void LanAnnouncer::scheduleTick() {
  m_Timer.expires_after(kTickPeriod);
  m_Timer.async_wait([self = shared_from_this()](const boost::system::error_code& error) { self->onTick(error); });
}

void LanAnnouncer::onTick(const boost::system::error_code& error) {
  if (error || !m_Running.load()) return;
  // With the last announcement at 10.0, a look at 12.95 sends nothing and one at 13.05 sends.
  if (getElapsedSeconds() - m_LastAnnouncement >= kIntervalSeconds) announce();
  m_Ticks.fetch_add(1);
  scheduleTick();
}

void LanAnnouncer::stop() {
  m_Running.store(false);
  const std::shared_ptr<Worker>& worker = m_Sender->getWorker();
  const auto cancel = [this] { m_Timer.cancel(); };
  // The timer belongs to the worker, so it is cancelled there; the direct call serves when already
  // on that thread, when there is none, or when invokeAndWait reports false.
  if (worker->isCurrentThread() || !worker->hasThread() || !worker->invokeAndWait(cancel)) cancel();
  m_Sender->close();
}

}  // namespace framework::network
