#include "framework/Globals.h"

#include <boost/asio/ip/address.hpp>

namespace framework {

namespace {

std::string& versionStorage() {
  static std::string version;
  return version;
}

// Made while the program loads, like the values themselves, so that no
// thread ever races to create them.
struct CreateAtLoad {
  CreateAtLoad() {
    saveFolderName();
    playerKeyPrefix();
    versionStorage();
    lanMulticastGroup();
  }
} createAtLoad;

}  // namespace

const std::string& saveFolderName() {
  static const std::string name = "saves";
  return name;
}

const std::string& playerKeyPrefix() {
  static const std::string prefix = "Player";
  return prefix;
}

const std::string& versionText() { return versionStorage(); }

void setVersionText(const std::string& version) { versionStorage() = version; }

const boost::asio::ip::address& lanMulticastGroup() {
  static const boost::asio::ip::address group = boost::asio::ip::make_address("239.255.138.168");
  return group;
}

}  // namespace framework
