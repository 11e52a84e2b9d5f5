#include "CampaignHost.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "game/network/NetworkWorld.h"

namespace campaign {

namespace {

// A line of /proc/self/status in kB (VmRSS, VmHWM), 0 when missing.
std::uint64_t statusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon keeps a key from matching a longer name that starts the same. For "VmRSS:   5120
    // kB" the rest after the colon is parsed: stoull skips the leading blanks and stops at " kB",
    // giving 5120.
    if (line.rfind(key + ":", 0) == 0) return std::stoull(line.substr(key.size() + 1));
  }
  return 0;
}

bool stdinEnded(int waitMs) {
  pollfd entry{STDIN_FILENO, POLLIN, 0};
  // A timeout counts as "not ended", so the wait also paces the caller's loop. A closed pipe wakes
  // poll too, and read then returns 0.
  if (::poll(&entry, 1, waitMs) <= 0) return false;
  char byte = 0;
  return ::read(STDIN_FILENO, &byte, 1) <= 0;
}

// The avatars the host made, watched weakly: one still alive after its
// player went would be a leak.
class AvatarCensus {
 public:
  void add(const std::shared_ptr<framework::Entity>& avatar) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Made.push_back(avatar);
    ++m_Count;
  }
  std::size_t alive() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::size_t count = 0;
    for (const auto& avatar : m_Made) {
      const auto held = avatar.lock();
      // An avatar someone still holds but that no longer has a Processing is not counted.
      if (held && held->getProcessing()) ++count;
    }
    return count;
  }
  std::size_t made() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Count;
  }

 private:
  std::mutex m_Mutex;
  std::vector<std::weak_ptr<framework::Entity>> m_Made;
  std::size_t m_Count = 0;
};

}  // namespace

int runHost(const HostSettings& settings) {
  std::shared_ptr<framework::Processing> processing = framework::Processing::create();
  processing->init();
  processing->start();
  auto census = std::make_shared<AvatarCensus>();

  grelk::LanHostOptions options;
  options.address = "127.0.0.1";
  options.port = static_cast<std::uint16_t>(settings.port);
  options.multicast = false;
  options.makeAvatar = [processing, census](const framework::Vector4d& position) {
    auto avatar = std::make_shared<framework::Entity>(position, processing);
    processing->addEntity(avatar);
    census->add(avatar);
    return avatar;
  };
  auto host = std::make_shared<grelk::NetworkWorld>(processing, options);
  host->connectHandlers();
  host->onStartServer();
  const auto openBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!host->isOpen() && std::chrono::steady_clock::now() < openBy) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!host->isOpen()) {
    std::cout << "failed: the host did not open" << std::endl;
    return 2;
  }
  std::cout << "port " << host->getPort() << std::endl;

  std::size_t peakJoined = 0;
  // Each quiet pass takes about a second, so a peak in joined peers between two samples goes
  // unseen.
  while (!stdinEnded(1000)) {
    const std::size_t joined = host->getJoinedCount();
    if (joined > peakJoined) peakJoined = joined;
    std::cout << "rss " << statusKb("VmRSS") << " joined " << joined << " avatars " << census->alive()
              << std::endl;
  }

  // The peers are gone: their records and avatars must follow.
  bool settled = false;
  // With settleSeconds at 0 the loop never checks, and the run counts as unsettled.
  const auto settleBy = std::chrono::steady_clock::now() + std::chrono::seconds(settings.settleSeconds);
  while (std::chrono::steady_clock::now() < settleBy) {
    if (host->getJoinedCount() == 0 && census->alive() == 0) {
      settled = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::cout << "host packets " << host->getPacketsReceived() << " refused " << host->getPacketsRefused()
            << " avatars-made " << census->made() << " peak-joined " << peakJoined << " joined-left "
            << host->getJoinedCount() << " avatars-left " << census->alive() << " peak-rss " << statusKb("VmHWM")
            << std::endl;
  // The host goes before the Processing it was built on.
  host->stop();
  host.reset();
  processing->stop();
  processing->destroy();
  framework::Processing::releaseCreated();
  if (!settled) std::cout << "failed: records or avatars of peers that left remain" << std::endl;
  return settled ? 0 : 1;
}

}  // namespace campaign
