#pragma once
// The LAN host as the tests of tests/network open it: on 127.0.0.1, without
// the LAN group, its menu handlers on the processing's bus; avatars that
// the test can look at; and a port on 127.0.0.1 that nothing listens on
// just now.
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "game/network/NetworkWorld.h"

namespace nettest {

// Port 0: one the system picks when "OpenLAN" opens it.
inline std::shared_ptr<grelk::NetworkWorld> makeLoopbackHost(const std::shared_ptr<framework::Processing>& processing,
                                                             std::uint16_t port, grelk::AvatarMaker makeAvatar) {
  grelk::LanHostOptions options;
  options.address = "127.0.0.1";
  options.port = port;
  options.multicast = false;
  options.makeAvatar = std::move(makeAvatar);
  auto host = std::make_shared<grelk::NetworkWorld>(processing, options);
  host->connectHandlers();
  return host;
}

// Avatars put into the processing and kept, under the lock, in the list.
inline grelk::AvatarMaker recordedAvatars(const std::shared_ptr<framework::Processing>& processing, std::mutex& lock,
                                          std::vector<std::shared_ptr<framework::Entity>>& avatars) {
  return [processing, &lock, &avatars](const framework::Vector4d& position) {
    auto avatar = std::make_shared<framework::Entity>(position, processing);
    processing->addEntity(avatar);
    std::lock_guard<std::mutex> guard(lock);
    avatars.push_back(avatar);
    return avatar;
  };
}

}  // namespace nettest
